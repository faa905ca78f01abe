#include "geometry/niBox3f.h"

#include <algorithm>

namespace niTypes {

niPoint3<float> niBox3f::centre() const
{
    return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
}

void niBox3f::extend(const niPoint3<float>& p)
{
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], p[i]);
        max[i] = std::max(max[i], p[i]);
    }
}

void niBox3f::extend(const niBox3f& other)
{
    extend(other.min);
    extend(other.max);
}

std::optional<niBox3f> boundingBox(const std::vector<niPoint3<float>>& points)
{
    if (points.empty())
        return std::nullopt;
    niBox3f box{points.front(), points.front()};
    for (const auto& p : points)
        box.extend(p);
    return box;
}

} // namespace niTypes
