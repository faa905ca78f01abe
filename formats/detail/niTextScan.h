#pragma once

#include "formats/detail/niNumberText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Scanning helpers for line-oriented text formats read from a window that ends with a 0
// byte (niBufferedFile). Numbers are read with '.' as decimal separator (niNumberText).
namespace niTypes::niTextScan {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The blanks and the line feed: ' ' and the control characters '\t' to '\r', as the C
// library's isspace sees them in the classic locale.
inline bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Skips blanks within the line.
inline const char* skipBlanks(const char* p)
{
    while (isBlank(*p))
        ++p;
    return p;
}

// Skips every kind of white space, line ends included.
inline const char* skipSpace(const char* p)
{
    while (isSpace(*p))
        ++p;
    return p;
}

// The first byte of the next line, or end when there is none.
inline const char* nextLine(const char* p, const char* end)
{
    while (p < end && *p != '\n')
        ++p;
    return p < end ? p + 1 : end;
}

// The word (run of bytes that are no white space) at p.
inline std::string_view word(const char* p, const char* end)
{
    const char* q = p;
    while (q < end && !isSpace(*q))
        ++q;
    return {p, static_cast<std::size_t>(q - p)};
}

// Reads a float or a double at p; on success p moves past it.
template <typename Real> inline bool number(const char*& p, const char* end, Real& value)
{
    const char* q = readNumber(p, end, value);
    if (!q)
        return false;
    p = q;
    return true;
}

// Reads an int at p; on success p moves past it.
inline bool number(const char*& p, const char* end, int& value)
{
    std::int64_t wide = 0;
    const char* q = readNumber(p, end, wide);
    if (!q || wide < INT32_MIN || wide > INT32_MAX)
        return false;
    value = static_cast<int>(wide);
    p = q;
    return true;
}

// Skips white space (line ends included) and reads a number, as formatted stream input does.
template <typename T> inline bool skipNumber(const char*& p, const char* end, T& value)
{
    p = skipSpace(p);
    return number(p, end, value);
}

} // namespace niTypes::niTextScan
