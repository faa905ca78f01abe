/*
 * Computes the camera matrices for one picture. placeView starts from the home placement and
 * returns it unchanged for the Home view or when the renderers yield no world box. Otherwise it
 * looks at the box centre from a fixed direction per view, from a distance that clears the box. It
 * then runs the viewer's perspective fit, and finally clippedAround rebuilds the projection so the
 * near and far planes hug the box's eight corners.
 */
#include "cli/render/ViewPlacement.h"

#include "geometry/niBox3f.h"
#include "view/cameraFit.h"
#include "view/glMatrices.h"
#include "view/iRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Zantor::Render {

using niTypes::niBox3f;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// The viewer camera's perspective.
constexpr double kFieldOfViewDegrees = 45.0;
// Fixed clipping planes of the home view, whose eye is 1500 units from the origin.
constexpr double kHomeNear = 10.0;
constexpr double kHomeFar = 10000.0;
// The fitted view's near plane stays at least this share of its far plane, for depth precision.
constexpr double kNearShareOfFar = 1e-4;

// The aspect ratio is width over height, so height must not be 0.
niMatrix4d perspective(int width, int height, double zNear, double zFar)
{
    return niControls::perspectiveMatrix(kFieldOfViewDegrees, double(width) / height, zNear, zFar);
}

struct Direction
{
    niPoint3<float> towardsViewer;
    niPoint3<float> up;
};

// Top looks down the y axis with -z up, Iso along the diagonal with each component 1/sqrt(3), and
// any other view from the +z side with y up.
Direction directionOf(RenderOptions::View view)
{
    const float third = 1.0f / std::sqrt(3.0f);
    switch (view) {
    case RenderOptions::View::Top:
        return {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};
    case RenderOptions::View::Iso:
        return {{third, third, third}, {0.0f, 1.0f, 0.0f}};
    default:
        return {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}};
    }
}

// Near and far planes just around box as seen through modelView.
niMatrix4d clippedAround(const niBox3f& box, const niMatrix4d& modelView, int width, int height)
{
    // Eye space looks down -z, so -z is each corner's depth in front of the eye; the three low
    // bits of corner choose min or max on each axis.
    double nearest = HUGE_VAL;
    double farthest = -HUGE_VAL;
    for (int corner = 0; corner < 8; ++corner) {
        const niPoint3<float> eye =
            modelView.transform({corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                 corner & 4 ? box.max.z : box.min.z});
        nearest = std::min(nearest, -double(eye.z));
        farthest = std::max(farthest, -double(eye.z));
    }
    // Adds 5% margins and keeps the far plane positive and the near plane at least 1e-4 of it,
    // even for a box reaching behind the eye. Example: depths 100 to 200 give near 95, far 210.
    const double zFar = std::max(farthest * 1.05, 1e-6);
    const double zNear = std::max(nearest * 0.95, zFar * kNearShareOfFar);
    return perspective(width, height, zNear, zFar);
}

} // namespace

ViewPlacement homePlacement(int width, int height)
{
    return {perspective(width, height, kHomeNear, kHomeFar),
            niControls::lookAtMatrix({0.0f, 0.0f, 1500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f})};
}

ViewPlacement placeView(RenderOptions::View view,
                        const std::vector<std::shared_ptr<niControls::iRenderer>>& renderers, int width,
                        int height)
{
    ViewPlacement placement = homePlacement(width, height);
    const std::optional<niBox3f> box = niControls::worldBox(renderers);
    if (view == RenderOptions::View::Home || !box)
        return placement;
    const Direction direction = directionOf(view);
    const niPoint3<float> centre = box->centre();
    const niPoint3<float> extent = box->max - box->min;
    // Twice the box diagonal plus one unit puts the eye outside even a flat or empty box. Example:
    // extent (3, 4, 0) has diagonal 5 and gives distance 11.
    const float distance = 2.0f * std::sqrt(niTypes::dot(extent, extent)) + 1.0f;
    placement.modelView =
        niControls::lookAtMatrix(centre + direction.towardsViewer * distance, centre, direction.up);
    niControls::fitPerspective(renderers, placement.modelView, placement.projection, {0, 0, width, height});
    // The clipping planes are taken from the model-view as it stands after the fit.
    placement.projection = clippedAround(*box, placement.modelView, width, height);
    return placement;
}

} // namespace Zantor::Render
