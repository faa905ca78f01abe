#pragma once

#include "view/iRenderer.h"

namespace niControls {

// The invisible root of the renderer tree; every renderer added without a parent hangs below it.
class niRoot : public iRenderer
{
  public:
    void render(RenderContext&) override {}
};

} // namespace niControls
