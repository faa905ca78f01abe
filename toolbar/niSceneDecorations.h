#pragma once

#include "toolbar/niAxis.h"
#include "toolbar/niGrid.h"
#include "toolbar/niSceneFrame.h"

#include <memory>

namespace niControls {

// The frame around the surfaces, drawn at the start of every frame before them: the scene
// frame (clear, background, light), then the grid and axes when they are switched on. The
// render window copies its default render settings into this renderer; the light takes them
// over and shines along the current view.
class niSceneDecorations : public iRenderer
{
  public:
    void render(RenderContext& context) override;

    // The view's grid switch: shows or hides the grid and the axes together.
    void setGridVisible(bool visible);
    bool isGridVisible() const { return grid->isRenderable(); }

    // Without the background the frame starts transparent.
    void setBackgroundShown(bool shown) { frame->setBackgroundShown(shown); }
    const std::shared_ptr<niBackground>& getBackground() const { return frame->getBackground(); }
    const std::shared_ptr<niLight>& getLight() const { return frame->getLight(); }
    const std::shared_ptr<niGrid>& getGrid() const { return grid; }
    const std::shared_ptr<niAxis>& getAxis() const { return axis; }

  private:
    std::shared_ptr<niSceneFrame> frame = std::make_shared<niSceneFrame>();
    std::shared_ptr<niGrid> grid = std::make_shared<niGrid>();
    std::shared_ptr<niAxis> axis = std::make_shared<niAxis>();
};

} // namespace niControls
