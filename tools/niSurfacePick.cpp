#include "tools/niSurfacePick.h"

#include "tools/niPolySurfRenderer.h"
#include "view/glMatrices.h"
#include "view/niRenderWindow.h"
#include "view/niViewCamera.h"

#include <cmath>
#include <limits>

namespace niControls {

namespace {

using niTypes::niPoint3;

// Where along the ray from origin by direction the triangle a, b, c is met, as a share of
// direction; a negative number when it is not (Moeller and Trumbore).
float rayTriangle(const niPoint3<float>& origin, const niPoint3<float>& direction, const niPoint3<float>& a,
                  const niPoint3<float>& b, const niPoint3<float>& c)
{
    const niPoint3<float> ab = b - a;
    const niPoint3<float> ac = c - a;
    const niPoint3<float> p = niTypes::cross(direction, ac);
    const float determinant = niTypes::dot(ab, p);
    if (std::fabs(determinant) < std::numeric_limits<float>::min())
        return -1.0f;
    const float inverse = 1.0f / determinant;
    const niPoint3<float> s = origin - a;
    const float u = niTypes::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const niPoint3<float> q = niTypes::cross(s, ab);
    const float v = niTypes::dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    return niTypes::dot(ac, q) * inverse;
}

niPoint3<float> toFloat(const niPoint3<double>& p)
{
    return {float(p.x), float(p.y), float(p.z)};
}

} // namespace

bool niSurfacePick::pick(const std::vector<std::shared_ptr<iRenderer>>& renderers, const niViewCamera& camera,
                         int x, int y, niPoint3<float>& world)
{
    const std::array<int, 4> viewport = camera.getViewport();
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    const double row = viewport[3] - 1 - y;
    const niTypes::niMatrix4d& modelView = camera.getModelViewMatrix();
    const niTypes::niMatrix4d& projection = camera.getProjectionMatrix();
    // The ray from the near to the far plane through the pixel, in world coordinates.
    const niPoint3<float> nearWorld =
        toFloat(unprojectFromWindow({double(x), row, 0.0}, modelView, projection, viewport));
    const niPoint3<float> farWorld =
        toFloat(unprojectFromWindow({double(x), row, 1.0}, modelView, projection, viewport));
    float nearest = std::numeric_limits<float>::max();
    for (const auto& shown : renderers) {
        const auto* renderer = dynamic_cast<const niPolySurfRenderer*>(shown.get());
        if (!renderer || !renderer->isRenderable() || !renderer->surface())
            continue;
        niTypes::niMatrix4d inverse;
        if (!invertMatrix(renderer->getTransform(), inverse))
            continue;
        // The same share of the ray in the surface's own coordinates: the transform is affine.
        const niPoint3<float> origin = inverse.transform(nearWorld);
        const niPoint3<float> direction = inverse.transform(farWorld) - origin;
        const auto& vertices = renderer->surface()->vertices();
        const auto& triangles = renderer->surface()->triangles();
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const auto& t = triangles[i];
            if (std::size_t(t.x) >= vertices.size() || std::size_t(t.y) >= vertices.size() ||
                std::size_t(t.z) >= vertices.size())
                continue;
            const float share = rayTriangle(origin, direction, vertices[std::size_t(t.x)],
                                            vertices[std::size_t(t.y)], vertices[std::size_t(t.z)]);
            if (share >= 0.0f && share <= 1.0f && share < nearest && !renderer->isTriangleHidden(i))
                nearest = share;
        }
    }
    if (nearest > 1.0f)
        return false;
    world = nearWorld + (farWorld - nearWorld) * nearest;
    return true;
}

bool niSurfacePick::pointUnder(niRenderWindow& window,
                               const std::vector<std::shared_ptr<iRenderer>>& renderers, int x, int y,
                               niPoint3<float>& world)
{
    // Reading one depth is far cheaper than a walk over millions of triangles, but only a finished
    // scene holds the depth of every surface.
    if (window.getRenderContext().sceneComplete)
        return window.pickPoint(x, y, world);
    return pick(renderers, window.getCamera(), x, y, world);
}

} // namespace niControls
