#include "geometry/niBox3f.h"

#include "geometry/niPointRuns.h"
#include "geometry/niSplitInTwo.h"

#include <algorithm>

namespace niTypes {

namespace {

// From this many points the box is found by two threads.
constexpr std::size_t kSplitBoxPoints = 1 << 18;

// The box that starts as the point start and is extended by count points, as extend makes it
// point by point: a coordinate that is not a number counts only in start. Runs of points are
// compared float by float against one running minimum and maximum per float of a run, without
// a dependence from one point to the next, so that the loop vectorises.
niBox3f boxOf(const niPoint3<float>& start, const niPoint3<float>* points, std::size_t count)
{
    const float* floats = reinterpret_cast<const float*>(points);
    float low[kRunFloats], high[kRunFloats];
    for (std::size_t i = 0; i < kRunFloats; ++i)
        low[i] = high[i] = start[static_cast<int>(i % 3)];
    const std::size_t runs = count / kRunPoints;
    for (std::size_t run = 0; run < runs; ++run) {
        const float* values = floats + run * kRunFloats;
        for (std::size_t i = 0; i < kRunFloats; ++i) {
            low[i] = values[i] < low[i] ? values[i] : low[i];
            high[i] = high[i] < values[i] ? values[i] : high[i];
        }
    }
    niBox3f box{start, start};
    for (std::size_t i = 0; i < kRunFloats; ++i) {
        const int axis = static_cast<int>(i % 3);
        box.min[axis] = std::min(box.min[axis], low[i]);
        box.max[axis] = std::max(box.max[axis], high[i]);
    }
    for (std::size_t k = runs * kRunPoints; k < count; ++k)
        box.extend(points[k]);
    return box;
}

} // namespace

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

niBox3f boundingBox(const niPoint3<float>* points, std::size_t count)
{
    return boxOf(points[0], points, count);
}

std::optional<niBox3f> boundingBox(const std::vector<niPoint3<float>>& points)
{
    if (points.empty())
        return std::nullopt;
    if (points.size() < kSplitBoxPoints)
        return boundingBox(points.data(), points.size());
    // Both halves start from the first point, so that the second half passes over a coordinate
    // that is not a number as a search from the first point does.
    niBox3f halves[2];
    splitInTwo(points.size(), [&](std::size_t begin, std::size_t end, int part) {
        halves[part] = boxOf(points.front(), points.data() + begin, end - begin);
    });
    halves[0].extend(halves[1]);
    return halves[0];
}

} // namespace niTypes
