#pragma once

#include "view/iRenderer.h"

namespace niControls {

// A square grid of cellCount cells each way around the origin in the z = 0 plane. The
// positive halves of the lines through the origin are left to the axes.
class niGrid : public iRenderer
{
  public:
    static constexpr int kObjectKind = 2;

    niGrid() { objectKind = kObjectKind; }

    void render(RenderContext& context) override;

  private:
    float cellSize = 10.0f;
    int cellCount = 10;
};

} // namespace niControls
