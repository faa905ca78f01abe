#include "cli/render/TriangleSample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zantor::Render {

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
    const std::size_t count = (triangles.size() + step - 1) / step;
    sample->vertices().reserve(3 * count);
    sample->triangles().reserve(count);
    // Scan triangles are of about equal size: grown by the square root of the step, the kept
    // ones have about the area of the whole surface; twice that size closes most of the gaps
    // that their scattered places leave.
    const float growth = step > 1 ? 2.0f * std::sqrt(static_cast<float>(step)) : 1.0f;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t block = 0; block < triangles.size(); block += step) {
        // One triangle at a scattered place in each block of step: a fixed stride would pick the
        // same columns of a scanner's grid every row and draw stripes.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const std::size_t i = std::min(triangles.size() - 1, block + (state >> 33) % step);
        const int first = static_cast<int>(sample->vertices().size());
        const niTypes::niPoint3<float> corners[3] = {vertices.at(static_cast<std::size_t>(triangles[i].x)),
                                                     vertices.at(static_cast<std::size_t>(triangles[i].y)),
                                                     vertices.at(static_cast<std::size_t>(triangles[i].z))};
        const niTypes::niPoint3<float> centre = (corners[0] + corners[1] + corners[2]) * (1.0f / 3.0f);
        for (const niTypes::niPoint3<float>& corner : corners)
            sample->vertices().push_back(centre + (corner - centre) * growth);
        sample->triangles().push_back({first, first + 1, first + 2});
    }
    return sample;
}

} // namespace Zantor::Render
