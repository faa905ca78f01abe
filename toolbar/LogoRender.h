#pragma once

#include "image/niImage.h"
#include "toolbar/niTBElement.h"
#include "view/iRenderer.h"

namespace Zantor::Viewer3d::Gui::Controls {

// A fixed picture in a corner of the view, drawn in the scene pass. The anchored corner of
// the picture sits at the placed point: with the bottom-left anchor the picture lies above
// and right of it. 3-channel pictures are drawn opaque with their samples in red-green-blue
// order; 4-channel pictures are blended with their samples in blue-green-red-alpha order.
class LogoRender : public niControls::iRenderer, public niControls::niTBElement
{
  public:
    LogoRender(const niTypes::niImage<unsigned char>& picture, int x, int y, int anchor);

    // The logo lives in the renderer collection, not in a toolbar: its id is the renderer's.
    using iRenderer::getId;
    using iRenderer::setId;

    void render(niControls::RenderContext& context) override;

    std::array<int, 2> getSize() const override;
    void draw() override;

  private:
    niTypes::niImage<unsigned char> picture;
};

} // namespace Zantor::Viewer3d::Gui::Controls
