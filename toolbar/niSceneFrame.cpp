#include "toolbar/niSceneFrame.h"

#include <GL/gl.h>

#include <cmath>

namespace niControls {

namespace {

// The direction from the scene towards the viewer in model coordinates, as a directional
// light position (w = 0): the view's z axis taken back through the model-view matrix.
std::array<float, 4> towardsViewer()
{
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double x = m[2];
    const double y = m[6];
    const double z = m[10];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0)
        return {0.0f, 0.0f, 1.0f, 0.0f};
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length),
            0.0f};
}

} // namespace

void niSceneFrame::render(RenderContext& context)
{
    if (backgroundShown) {
        const std::array<float, 3>& clearColour = background->getBottomColour();
        glClearColor(clearColour[0], clearColour[1], clearColour[2], 0.0f);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    light->setRenderSettings(getRenderSettings());
    light->setPosition(towardsViewer());
    if (backgroundShown)
        background->render(context);
    light->render(context);
}

} // namespace niControls
