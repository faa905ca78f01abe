#include "formats/detail/niNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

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

// Whether the number text (already known to be out of range) is too small rather than too
// large: its decimal exponent, counted from the first significant digit, is negative.
bool isUnderflow(const char* first, const char* last)
{
    if (first != last && *first == '-')
        ++first;
    long magnitude = 0;
    bool significant = false;
    for (; first != last && isDigit(*first); ++first)
        if (significant || *first != '0') {
            significant = true;
            ++magnitude;
        }
    if (first != last && *first == '.')
        for (++first; first != last && isDigit(*first); ++first) {
            if (significant || *first != '0')
                significant = true;
            else
                --magnitude;
        }
    long exponent = 0;
    if (first != last && (*first == 'e' || *first == 'E')) {
        ++first;
        const bool negative = first != last && *first == '-';
        if (first != last && (*first == '-' || *first == '+'))
            ++first;
        for (; first != last && isDigit(*first) && exponent < 100000; ++first)
            exponent = exponent * 10 + (*first - '0');
        exponent = negative ? -exponent : exponent;
    }
    return magnitude + exponent < 0;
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
    // A float below the normal range still has its denormal value, as in a stream.
    if constexpr (std::is_same_v<T, float>) {
        double wide = 0;
        const auto [wideEnd, wideError] = std::from_chars(first, last, wide);
        if (wideError == std::errc() && std::fabs(wide) <= double(std::numeric_limits<float>::max())) {
            value = float(wide);
            return wideEnd;
        }
    }
    // As in a stream, too small a magnitude reads as zero and too large a one fails.
    if (!isUnderflow(first, end))
        return nullptr;
    value = *first == '-' ? -T(0) : T(0);
    return end;
}

// Indices and counts are short: up to 18 digits fit either type and are read here, longer
// numbers (which may overflow) by from_chars.
template <typename T> const char* readInteger(const char* first, const char* last, T& value)
{
    first = skipPlus(first, last);
    constexpr std::ptrdiff_t kSafeDigits = 18;
    const char* p = first;
    const bool negative = std::is_signed_v<T> && p != last && *p == '-';
    if (negative)
        ++p;
    const char* digits = p;
    std::uint64_t magnitude = 0;
    for (; p != last && isDigit(*p) && p - digits < kSafeDigits; ++p)
        magnitude = magnitude * 10 + std::uint64_t(*p - '0');
    if (p == digits)
        return nullptr;
    if (p == last || !isDigit(*p)) {
        value = negative ? T(-std::int64_t(magnitude)) : T(magnitude);
        return p;
    }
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
