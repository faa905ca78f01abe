#include "TestRenderers.h"

using niTypes::niPoint3;

BoxRenderer::BoxRenderer(const niPoint3<float>& min, const niPoint3<float>& max)
    : surface(std::make_shared<niTypes::niSurface>())
{
    objectKind = KIND_SURFACE;
    for (int corner = 0; corner < 8; ++corner)
        surface->vertices().push_back(
            {corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z});
    surface->triangles() = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                            {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
}

bool BoxRenderer::getBoundingBox(niTypes::niBox3f& box) const
{
    box = {surface->vertices().front(), surface->vertices().back()};
    return true;
}

std::vector<niPoint3<float>> BoxRenderer::worldCorners() const
{
    std::vector<niPoint3<float>> corners;
    for (const auto& v : surface->vertices())
        corners.push_back(transform.transform(v));
    return corners;
}
