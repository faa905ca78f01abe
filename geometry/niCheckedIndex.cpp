/*
 * Holds the one out-of-line throw behind every failed index check.
 */
#include "geometry/niCheckedIndex.h"

#include <stdexcept>

namespace niTypes {

void throwInvalidSubscript()
{
    throw std::out_of_range("invalid vector<T> subscript");
}

} // namespace niTypes
