#include "cli/render/TriangleSample.h"

#include <algorithm>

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
    for (std::size_t i = 0; i < triangles.size(); i += step) {
        const int first = static_cast<int>(sample->vertices().size());
        for (int k = 0; k < 3; ++k)
            sample->vertices().push_back(vertices.at(static_cast<std::size_t>(triangles[i][k])));
        sample->triangles().push_back({first, first + 1, first + 2});
    }
    return sample;
}

} // namespace Zantor::Render
