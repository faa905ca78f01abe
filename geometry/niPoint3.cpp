/*
 * Averages a point list with sums in double precision; from kSplitSumPoints points on, two threads
 * each sum one half with sumOf, and the two sums are added.
 */
#include "geometry/niPoint3.h"

#include "geometry/niPointRuns.h"
#include "geometry/niSplitInTwo.h"

#include <array>

namespace niTypes {

namespace {

// From this many points the sum is taken by two threads.
constexpr std::size_t kSplitSumPoints = 1 << 18;

// The sum of count points, added in runs.
std::array<double, 3> sumOf(const niPoint3<float>* points, std::size_t count)
{
    const float* floats = reinterpret_cast<const float*>(points);
    // Keeps one running sum per float of a run. A run is kRunPoints whole points, so float i
    // always belongs to axis i % 3, which the fold below relies on.
    double sums[kRunFloats] = {};
    const std::size_t runs = count / kRunPoints;
    for (std::size_t run = 0; run < runs; ++run) {
        const float* values = floats + run * kRunFloats;
        for (std::size_t i = 0; i < kRunFloats; ++i)
            sums[i] += double(values[i]);
    }
    std::array<double, 3> sum{};
    for (std::size_t i = 0; i < kRunFloats; ++i)
        sum[i % 3] += sums[i];
    // Adds the points after the last whole run: with 20 points, 2 runs cover 16, and points 16 to
    // 19 are added here.
    for (std::size_t k = runs * kRunPoints; k < count; ++k)
        for (int axis = 0; axis < 3; ++axis)
            sum[static_cast<std::size_t>(axis)] += double(points[k][axis]);
    return sum;
}

} // namespace

niPoint3<float> mean(const std::vector<niPoint3<float>>& points)
{
    std::array<double, 3> sum{};
    if (points.size() < kSplitSumPoints) {
        sum = sumOf(points.data(), points.size());
    } else {
        std::array<double, 3> halves[2];
        splitInTwo(points.size(), [&](std::size_t begin, std::size_t end, int part) {
            halves[part] = sumOf(points.data() + begin, end - begin);
        });
        for (std::size_t axis = 0; axis < 3; ++axis)
            sum[axis] = halves[0][axis] + halves[1][axis];
    }
    const double count = double(points.size());
    return {float(sum[0] / count), float(sum[1] / count), float(sum[2] / count)};
}

} // namespace niTypes
