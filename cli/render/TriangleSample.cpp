#include "cli/render/TriangleSample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zantor::Render {

namespace {

// How many picks ahead a triangle, and the corners of a triangle, are fetched.
constexpr std::size_t kTriangleLead = 16;
constexpr std::size_t kCornerLead = 8;

// One index at a scattered place in each block of step triangles: a fixed stride would pick the
// same columns of a scanner's grid every row and draw stripes.
std::vector<std::size_t> scatteredPicks(std::size_t triangleCount, std::size_t step)
{
    std::vector<std::size_t> picks;
    picks.reserve((triangleCount + step - 1) / step);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t block = 0; block < triangleCount; block += step) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        picks.push_back(std::min(triangleCount - 1, block + (state >> 33) % step));
    }
    return picks;
}

} // namespace

std::shared_ptr<niTypes::niPolySurface> triangleSample(const niTypes::niPolySurface& surface,
                                                       std::size_t targetTriangles)
{
    auto sample = std::make_shared<niTypes::niPolySurface>();
    sample->transform() = surface.transform();
    const auto& triangles = surface.triangles();
    const auto& vertices = surface.vertices();
    if (triangles.empty() || targetTriangles == 0)
        return sample;
    const std::size_t step =
        std::max<std::size_t>(1, (triangles.size() + targetTriangles - 1) / targetTriangles);
    const std::vector<std::size_t> picks = scatteredPicks(triangles.size(), step);
    sample->vertices().reserve(3 * picks.size());
    sample->triangles().reserve(picks.size());
    // Scan triangles are of about equal size: grown by the square root of the step, the kept
    // ones have about the area of the whole surface; twice that size closes most of the gaps
    // that their scattered places leave.
    const float growth = step > 1 ? 2.0f * std::sqrt(static_cast<float>(step)) : 1.0f;
    for (std::size_t j = 0; j < picks.size(); ++j) {
        // The picks lie far apart in arrays much larger than the caches, and each waits for
        // memory twice (its triangle, then its corners): fetching ahead overlaps the waits.
        if (j + kTriangleLead < picks.size())
            __builtin_prefetch(&triangles[picks[j + kTriangleLead]]);
        if (j + kCornerLead < picks.size()) {
            const niTypes::niPoint3<int>& ahead = triangles[picks[j + kCornerLead]];
            __builtin_prefetch(vertices.data() + ahead.x);
            __builtin_prefetch(vertices.data() + ahead.y);
            __builtin_prefetch(vertices.data() + ahead.z);
        }
        const niTypes::niPoint3<int>& triangle = triangles[picks[j]];
        const int first = static_cast<int>(sample->vertices().size());
        const niTypes::niPoint3<float> corners[3] = {vertices.at(static_cast<std::size_t>(triangle.x)),
                                                     vertices.at(static_cast<std::size_t>(triangle.y)),
                                                     vertices.at(static_cast<std::size_t>(triangle.z))};
        const niTypes::niPoint3<float> centre = (corners[0] + corners[1] + corners[2]) * (1.0f / 3.0f);
        for (const niTypes::niPoint3<float>& corner : corners)
            sample->vertices().push_back(centre + (corner - centre) * growth);
        sample->triangles().push_back({first, first + 1, first + 2});
    }
    return sample;
}

} // namespace Zantor::Render
