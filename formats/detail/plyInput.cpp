/*
 * Reads PLY input through a buffered window: header lines, binary values and ASCII numbers. Each
 * method looks at the bytes from data() up to available(), advances past them with consume(), and
 * asks file_ to refill when a value runs past the window's end. readLine and token keep an offset
 * across refills, so they rely on unconsumed bytes staying at the start of the window.
 * readText(type, value) turns one ASCII number into a plyValue and checks it against the range of
 * its PLY type.
 */
#include "formats/detail/plyInput.h"

#include "formats/detail/niNumberText.h"
#include "formats/detail/niTextScan.h"

#include <algorithm>
#include <cstring>

namespace niTypes {

namespace {

using niTextScan::isSpace;

// A header line is short: a longer one is refused instead of reading the file to its end.
constexpr std::size_t kLongestLine = std::size_t(1) << 20;

bool inRange(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value >= low && value <= high;
}

} // namespace

bool plyInput::skip(std::uint64_t n)
{
    // A skip that fits in the buffer only consumes. One past the end of the file seeks to the end
    // and fails, so later reads see no input; any other skip seeks forward.
    if (n <= available()) {
        consume(std::size_t(n));
        return true;
    }
    if (n > remaining()) {
        file_.seek(file_.size());
        return false;
    }
    return file_.seek(file_.offset() + n);
}

bool plyInput::readLine(std::string& line)
{
    std::size_t scanned = 0;
    while (true) {
        const unsigned char* start = data();
        // The search starts at scanned, so bytes checked before a refill are not searched again.
        const void* found = std::memchr(start + scanned, '\n', available() - scanned);
        if (found) {
            const std::size_t length = std::size_t(static_cast<const unsigned char*>(found) - start);
            line.assign(reinterpret_cast<const char*>(start), length);
            // Only the '\n' is dropped; a '\r' before it stays in the line, and plyWords treats it
            // as a blank.
            consume(length + 1);
            return true;
        }
        scanned = available();
        // Searching stops after 1 MiB without a newline, or when no more input comes.
        if (scanned >= kLongestLine || !file_.refill())
            break;
    }
    // A final line without a newline is still returned if it is non-empty and under the limit; an
    // over-long line fails.
    if (available() == 0 || available() >= kLongestLine)
        return false;
    line.assign(reinterpret_cast<const char*>(data()), available());
    consume(available());
    return true;
}

bool plyInput::readBinary(plyType type, bool swap, plyValue& value)
{
    const int width = plyTypeWidth(type);
    if (!fill(std::size_t(width)))
        return false;
    // Eight bytes hold the widest PLY type.
    unsigned char bytes[8];
    std::memcpy(bytes, data(), std::size_t(width));
    // For example, the big-endian int bytes 00 00 01 02 become 02 01 00 00 before conversion.
    if (swap)
        std::reverse(bytes, bytes + width);
    value.setFromBytes(type, bytes);
    consume(std::size_t(width));
    return true;
}

bool plyInput::token(const char*& first, const char*& last)
{
    while (true) {
        const unsigned char* p = data();
        const unsigned char* end = p + available();
        while (p != end && isSpace(*p))
            ++p;
        // Blanks are consumed before refilling, so the token starts at data() afterwards.
        consume(std::size_t(p - data()));
        if (p != end)
            break;
        if (!file_.refill())
            return false;
    }
    std::size_t scanned = 0;
    while (true) {
        const unsigned char* p = data() + scanned;
        const unsigned char* end = data() + available();
        while (p != end && !isSpace(*p))
            ++p;
        const bool ended = p != end;
        scanned = std::size_t(p - data());
        // The token ends at a blank or at the end of input. It is not consumed here; the caller
        // consumes what it parses.
        if (ended || !file_.refill())
            break;
    }
    first = reinterpret_cast<const char*>(data());
    last = first + scanned;
    return true;
}

template <typename T> bool plyInput::readNumberText(T& value)
{
    // With plenty of input at hand the number is read in place: it ends at the first
    // character that cannot continue it, white space included, just as within its token.
    constexpr std::size_t kWindow = 256;
    // This fast path runs only with at least 256 bytes left after the blanks. It requires a
    // character after the number, so a number cut off by the end of the window falls through to
    // the token path.
    if (available() >= kWindow) {
        const unsigned char* p = data();
        const unsigned char* end = p + available();
        while (p != end && isSpace(*p))
            ++p;
        consume(std::size_t(p - data()));
        const char* first = reinterpret_cast<const char*>(data());
        const char* last = first + available();
        if (available() >= kWindow) {
            const char* number = readNumber(first, last, value);
            if (number && number != last) {
                consume(std::size_t(number - first));
                return true;
            }
        }
    }
    const char* first = nullptr;
    const char* last = nullptr;
    if (!token(first, last))
        return false;
    const char* end = readNumber(first, last, value);
    if (!end)
        return false;
    // Characters of the token past the parsed number stay in the buffer for the next read.
    consume(std::size_t(end - first));
    return true;
}

bool plyInput::readText(float& value)
{
    return readNumberText(value);
}

bool plyInput::readText(double& value)
{
    return readNumberText(value);
}

bool plyInput::readText(std::int64_t& value)
{
    return readNumberText(value);
}

bool plyInput::readText(std::uint64_t& value)
{
    return readNumberText(value);
}

bool plyInput::readText(plyType type, plyValue& value)
{
    value.type = type;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    switch (type) {
    case plyType::Char:
        // value.integer holds the number even when the range check fails; for example, a char read
        // as 200 returns false.
        return readText(signedValue) && inRange(value.integer = signedValue, -128, 127);
    case plyType::Short:
        return readText(signedValue) && inRange(value.integer = signedValue, -32768, 32767);
    case plyType::Int:
        return readText(signedValue) && inRange(value.integer = signedValue, INT32_MIN, INT32_MAX);
    case plyType::UChar:
    case plyType::UShort:
    case plyType::UInt: {
        const std::uint64_t limit = type == plyType::UChar    ? 0xFF
                                    : type == plyType::UShort ? 0xFFFF
                                                              : 0xFFFFFFFF;
        // For example, a uchar read as 256 exceeds 0xFF and fails.
        if (!readText(unsignedValue) || unsignedValue > limit)
            return false;
        value.integer = std::int64_t(unsignedValue);
        return true;
    }
    case plyType::Float: {
        float f = 0;
        if (!readText(f))
            return false;
        value.floating = f;
        return true;
    }
    case plyType::Double:
        return readText(value.floating);
    }
    // This is reached only for a type value that no case handles.
    return false;
}

} // namespace niTypes
