/*
 * Converts brush sizes between screen pixels and world units using the camera's matrices and
 * viewport. worldPerPixel does the measuring, and viewShare scales its result by a share of the
 * viewport.
 */
#include "tools/niBrushScale.h"

#include "geometry/niBox3f.h"
#include "tools/niPolySurfRenderer.h"
#include "view/glMatrices.h"
#include "view/niViewCamera.h"

#include <algorithm>
#include <cmath>

namespace niControls {

float niBrushScale::worldPerPixel(const niViewCamera& camera, const niTypes::niPoint3<float>& at)
{
    const std::array<int, 4> viewport = camera.getViewport();
    // Without a viewport there is no pixel to measure, so every size built on this function comes
    // out as 0.
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return 0.0f;
    const niTypes::niMatrix4d& modelView = camera.getModelViewMatrix();
    const niTypes::niMatrix4d& projection = camera.getProjectionMatrix();
    const WindowPoint window = projectToWindow({at.x, at.y, at.z}, modelView, projection, viewport);
    // Ten pixels across at the same depth, for a length that rounding does not spoil.
    const auto a =
        unprojectFromWindow({window.x - 5.0, window.y, window.depth}, modelView, projection, viewport);
    const auto b =
        unprojectFromWindow({window.x + 5.0, window.y, window.depth}, modelView, projection, viewport);
    const double length =
        std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    // A length that is not finite also gives 0, just as a missing viewport does.
    return std::isfinite(length) ? static_cast<float>(length / 10.0) : 0.0f;
}

float niBrushScale::halfViewPixels(const niViewCamera& camera)
{
    const std::array<int, 4> viewport = camera.getViewport();
    // For an 800 x 600 viewport this gives 300.
    return 0.5f * static_cast<float>(std::min(viewport[2], viewport[3]));
}

float niBrushScale::viewShare(const niViewCamera& camera, const niTypes::niPoint3<float>& at, float share)
{
    // For example, a share of 0.1, a smaller side of 600 pixels and 0.5 world units per pixel give
    // 2 * 0.1 * 300 * 0.5 = 30.
    return 2.0f * share * halfViewPixels(camera) * worldPerPixel(camera, at);
}

niTypes::niPoint3<float> niBrushScale::surfaceCentre(const niPolySurfRenderer& renderer)
{
    const auto& surface = renderer.surface();
    if (!surface || surface->vertices().empty())
        return {0.0f, 0.0f, 0.0f};
    // The box is taken in the surface's own coordinates, and only its centre goes through the
    // transform.
    const niTypes::niBox3f box = niTypes::boundingBox(surface->vertices().data(), surface->vertices().size());
    return renderer.getTransform().transform(box.centre());
}

} // namespace niControls
