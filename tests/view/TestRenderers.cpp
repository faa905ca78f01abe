/*
 * Builds the geometry of the test renderers: a box surface from two opposite corners, a bare
 * vertex cloud with its own transform, and the vertex rings of a bottle. Bounding boxes come from
 * the stored vertices before any transform. worldCorners applies the transform for tests that
 * check projected results.
 */
#include "TestRenderers.h"

#include "geometry/niBox3f.h"

#include <cmath>

using niTypes::niPoint3;

BoxRenderer::BoxRenderer(const niPoint3<float>& min, const niPoint3<float>& max)
    : surface(std::make_shared<niTypes::niSurface>())
{
    objectKind = KIND_SURFACE;
    // Bit 0 of the corner picks x, bit 1 picks y and bit 2 picks z. Corner 0 is min, corner 7 is
    // max, and corner 5 is (max.x, min.y, max.z).
    for (int corner = 0; corner < 8; ++corner)
        surface->vertices().push_back(
            {corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z});
    surface->triangles() = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                            {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
}

bool BoxRenderer::getBoundingBox(niTypes::niBox3f& box) const
{
    // Front and back are corners 0 and 7, min and max, so this box holds only while the vertices
    // keep their construction order.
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

VertexRenderer::VertexRenderer(std::vector<niPoint3<float>> vertices, const niTypes::niMatrix4d& placed)
    : surface(std::make_shared<niTypes::niSurface>()), transform(placed)
{
    objectKind = KIND_SURFACE;
    surface->vertices() = std::move(vertices);
}

bool VertexRenderer::getBoundingBox(niTypes::niBox3f& box) const
{
    const std::optional<niTypes::niBox3f> found = niTypes::boundingBox(surface->vertices());
    if (found)
        box = *found;
    // When no box is found, box is left as it was and false is returned.
    return found.has_value();
}

std::vector<niPoint3<float>> bottleVertices(float length, float radius, int axis)
{
    // Along the axis from the bottom (-length / 2) to the top of the neck (+length / 2).
    const struct
    {
        float along, across;
    } rings[] = {{0, 0}, {0, 1}, {0.1f, 1}, {0.5f, 1}, {0.75f, 1}, {0.8f, 1 / 3.0f}, {1, 1 / 3.0f}, {1, 0}};
    std::vector<niPoint3<float>> vertices;
    for (const auto& ring : rings) {
        // Rings of zero width are single points that close the bottom and the top. The eight rings
        // give 6 * 12 + 2 = 74 vertices.
        const int count = ring.across > 0 ? 12 : 1;
        for (int k = 0; k < count; ++k) {
            const double angle = 2 * M_PI * k / count;
            float p[3];
            // The length runs along coordinate axis, and the ring lies in the next two, taken
            // cyclically. With axis 2, length 10 and along 0.8, z is 3 and the ring lies in x and
            // y.
            p[axis] = (ring.along - 0.5f) * length;
            p[(axis + 1) % 3] = float(std::cos(angle)) * ring.across * radius;
            p[(axis + 2) % 3] = float(std::sin(angle)) * ring.across * radius;
            vertices.push_back({p[0], p[1], p[2]});
        }
    }
    return vertices;
}
