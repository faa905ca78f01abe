/*
 * Collects PLY output in a one-megabyte buffer and hands it to the stream when it fills or on
 * flush. value() writes raw bytes or ASCII text, depending on the binary flag.
 */
#include "formats/detail/plyOutput.h"

namespace niTypes {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

} // namespace

plyOutput::plyOutput(std::ostream& stream, bool binary)
    : stream_(stream), binary_(binary), buffer_(kBufferSize)
{
}

void plyOutput::bytes(const void* data, std::size_t n)
{
    // A block larger than the whole buffer goes straight to the stream, after the buffered bytes,
    // so the order stays.
    if (n > buffer_.size()) {
        flush();
        stream_.write(static_cast<const char*>(data), std::streamsize(n));
        return;
    }
    reserve(n);
    std::memcpy(buffer_.data() + used_, data, n);
    used_ += n;
}

void plyOutput::value(const plyValue& v)
{
    if (binary_) {
        unsigned char raw[8];
        bytes(raw, std::size_t(v.toBytes(raw)));
    } else if (v.isFloating()) {
        number(v.floating);
    } else {
        number(v.integer);
    }
}

bool plyOutput::flush()
{
    stream_.write(buffer_.data(), std::streamsize(used_));
    used_ = 0;
    return bool(stream_);
}

} // namespace niTypes
