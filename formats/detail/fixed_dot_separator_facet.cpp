/*
 * Builds the classic locale with the dot-decimal facet as its numeric punctuation.
 */
#include "formats/detail/fixed_dot_separator_facet.h"

namespace niTypes {

std::locale dotDecimalLocale()
{
    return std::locale(std::locale::classic(), new fixed_dot_separator_facet);
}

} // namespace niTypes
