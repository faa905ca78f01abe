#pragma once

#include "image/niHugePageAdvice.h"

#include <cstddef>
#include <vector>

namespace niTypes {

// Reserves room for count elements and advises huge pages for it before anything touches it.
template <typename T> void reserveHugePages(std::vector<T>& v, std::size_t count)
{
    if (count <= v.capacity())
        return;
    v.reserve(count);
    adviseHugePages(v.data(), v.capacity() * sizeof(T));
}

// Resizes v to count elements, in room advised for huge pages when v has to grow.
template <typename T> void resizeHugePages(std::vector<T>& v, std::size_t count)
{
    reserveHugePages(v, count);
    v.resize(count);
}

// Fills v with count copies of value, in room advised for huge pages when v has to grow.
template <typename T> void assignHugePages(std::vector<T>& v, std::size_t count, const T& value)
{
    reserveHugePages(v, count);
    v.assign(count, value);
}

} // namespace niTypes
