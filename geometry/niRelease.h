#pragma once

#include <vector>

namespace niTypes {

// Empties v and gives its memory back (clear alone keeps the capacity).
template <typename T> void release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

} // namespace niTypes
