#pragma once

#include <cstddef>
#include <locale>

namespace niTypes {

// Numeric punctuation whose decimal point is always '.'; everything else is the classic one.
class fixed_dot_separator_facet : public std::numpunct<char>
{
  public:
    explicit fixed_dot_separator_facet(std::size_t refs = 0) : std::numpunct<char>(refs) {}

  protected:
    char do_decimal_point() const override { return '.'; }
};

// The classic locale with fixed_dot_separator_facet as its numeric punctuation: a stream imbued
// with it reads and writes numbers with '.' whatever the process-wide locale is.
std::locale dotDecimalLocale();

} // namespace niTypes
