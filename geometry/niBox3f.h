#pragma once

#include "geometry/niPoint3.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace niTypes {

// An axis-aligned box: the minimum corner followed by the maximum corner.
struct niBox3f
{
    niPoint3<float> min;
    niPoint3<float> max;

    niPoint3<float> centre() const;

    // Grows the box to hold p.
    void extend(const niPoint3<float>& p);
    // Grows the box to hold other.
    void extend(const niBox3f& other);
};

// The per-axis minimum and maximum of the points, starting from the first; none for an empty list.
// A coordinate that is not a number counts only in the first point.
std::optional<niBox3f> boundingBox(const std::vector<niPoint3<float>>& points);
// The same for count points from points, count at least 1, on the calling thread only.
niBox3f boundingBox(const niPoint3<float>* points, std::size_t count);

} // namespace niTypes
