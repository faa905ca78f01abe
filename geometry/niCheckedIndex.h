#pragma once

#include <cstddef>

namespace niTypes {

// Raises std::out_of_range("invalid vector<T> subscript"), the error every builder of derived
// data stops with when an index lies outside its array.
[[noreturn]] void throwInvalidSubscript();

// Throws std::out_of_range unless a prerequisite array still has the size of the mesh it is
// read with (an index from one array may then be used in the other).
inline void requireSize(std::size_t size, std::size_t expected)
{
    if (size != expected)
        throwInvalidSubscript();
}

// v[i] after checking that i is a valid index of v.
template <typename Vector> auto& checkedAt(Vector& v, long long i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= v.size())
        throwInvalidSubscript();
    return v[static_cast<std::size_t>(i)];
}

} // namespace niTypes
