#pragma once

#include "formats/detail/niNumberText.h"
#include "formats/detail/plyValue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace niTypes {

// Writes a PLY file through one reused buffer: header text, then values either as raw
// little-endian bytes or as ASCII numbers each followed by one blank.
class plyOutput
{
  public:
    plyOutput(std::ostream& stream, bool binary);

    bool binary() const { return binary_; }

    void text(const char* s) { bytes(s, std::strlen(s)); }
    void text(const std::string& s) { bytes(s.data(), s.size()); }

    // One value in the file's encoding.
    void value(const plyValue& v);
    // Typed shortcuts of value() for the writer's own arrays.
    void value(float v) { binary_ ? raw(v) : number(double(v)); }
    void value(std::int32_t v) { binary_ ? raw(v) : number(std::int64_t(v)); }
    void value(std::uint32_t v) { binary_ ? raw(v) : number(std::int64_t(v)); }
    void value(std::uint8_t v) { binary_ ? raw(v) : number(std::int64_t(v)); }
    // Raw bytes, as they stand.
    void bytes(const void* data, std::size_t n);
    // Ends an instance: a line end in ASCII, nothing in binary.
    void endInstance()
    {
        if (!binary_)
            text("\n");
    }

    // Writes what is buffered; false when the stream failed at any point.
    bool flush();

  private:
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "binary PLY is written in the machine's byte order");

    void reserve(std::size_t n)
    {
        if (buffer_.size() - used_ < n)
            flush();
    }
    template <typename T> void raw(T v)
    {
        reserve(sizeof(T));
        std::memcpy(buffer_.data() + used_, &v, sizeof(T));
        used_ += sizeof(T);
    }
    template <typename T> void number(T v)
    {
        reserve(kNumberTextCapacity + 1);
        char* end = writeNumber(buffer_.data() + used_, v);
        *end++ = ' ';
        used_ = std::size_t(end - buffer_.data());
    }

    std::ostream& stream_;
    bool binary_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

} // namespace niTypes
