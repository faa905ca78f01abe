#pragma once

#include <cstdint>

namespace niTypes {

// Locale-free number text, with '.' as decimal separator whatever the process locale is.

// Room that one written number needs at most.
inline constexpr int kNumberTextCapacity = 32;

// Writes value as a classic stream writes it by default (6 significant digits, shortest of
// fixed and exponent form) and returns the end of the text.
char* writeNumber(char* out, double value);
// Writes value in decimal and returns the end of the text.
char* writeNumber(char* out, std::int64_t value);

// Reads the number at first (no leading white space) as a classic stream's extraction of the
// type reads it: an optional sign, digits, and for floating types a fraction and an exponent.
// Returns the end of the number, or nullptr when there is none or it is out of the type's range.
const char* readNumber(const char* first, const char* last, float& value);
const char* readNumber(const char* first, const char* last, double& value);
const char* readNumber(const char* first, const char* last, std::int64_t& value);
const char* readNumber(const char* first, const char* last, std::uint64_t& value);

} // namespace niTypes
