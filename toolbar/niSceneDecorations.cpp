/*
 * The frame is given this renderer's settings before each render so its light sees them. The grid
 * and axis then draw only when renderable.
 */
#include "toolbar/niSceneDecorations.h"

namespace niControls {

void niSceneDecorations::render(RenderContext& context)
{
    frame->setRenderSettings(getRenderSettings());
    frame->render(context);
    if (grid->isRenderable())
        grid->render(context);
    if (axis->isRenderable())
        axis->render(context);
}

void niSceneDecorations::setGridVisible(bool visible)
{
    grid->setRenderable(visible);
    axis->setRenderable(visible);
}

} // namespace niControls
