#include "formats/niNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace niTypes {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips a '+' sign, which from_chars does not accept, when a number follows it.
const char* skipPlus(const char* first, const char* last)
{
    if (first != last && *first == '+' && first + 1 != last && *(first + 1) != '-' && *(first + 1) != '+')
        return first + 1;
    return first;
}

// Streams read only digits, a point and an exponent: "inf" and "nan" are no numbers.
bool startsFloatNumber(const char* first, const char* last)
{
    if (first != last && *first == '-')
        ++first;
    return first != last && (isDigit(*first) || *first == '.');
}

template <typename T> const char* readFloating(const char* first, const char* last, T& value)
{
    first = skipPlus(first, last);
    if (!startsFloatNumber(first, last))
        return nullptr;
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc())
        return end;
    if (error != std::errc::result_out_of_range)
        return nullptr;
    // Too small a magnitude becomes zero (or a denormal); too large fails as in a stream.
    double wide = 0;
    auto [wideEnd, wideError] = std::from_chars(first, last, wide);
    if (wideError != std::errc() || std::fabs(wide) > double(std::numeric_limits<T>::max()))
        return nullptr;
    value = T(wide);
    return wideEnd;
}

template <typename T> const char* readInteger(const char* first, const char* last, T& value)
{
    first = skipPlus(first, last);
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() ? end : nullptr;
}

} // namespace

char* writeNumber(char* out, double value)
{
    return std::to_chars(out, out + kNumberTextCapacity, value, std::chars_format::general, 6).ptr;
}

char* writeNumber(char* out, std::int64_t value)
{
    return std::to_chars(out, out + kNumberTextCapacity, value).ptr;
}

const char* readNumber(const char* first, const char* last, float& value)
{
    return readFloating(first, last, value);
}

const char* readNumber(const char* first, const char* last, double& value)
{
    return readFloating(first, last, value);
}

const char* readNumber(const char* first, const char* last, std::int64_t& value)
{
    return readInteger(first, last, value);
}

const char* readNumber(const char* first, const char* last, std::uint64_t& value)
{
    return readInteger(first, last, value);
}

} // namespace niTypes
