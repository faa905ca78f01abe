#pragma once

#include "view/iRenderer.h"

#include <array>

namespace niControls {

// A vertical colour gradient behind the whole scene, from the bottom colour at the lower
// edge of the view to the top colour at the upper edge.
class niBackground : public iRenderer
{
  public:
    void render(RenderContext& context) override;

    void setColours(const std::array<float, 3>& bottomColour, const std::array<float, 3>& topColour)
    {
        bottom = bottomColour;
        top = topColour;
    }
    const std::array<float, 3>& getBottomColour() const { return bottom; }

  private:
    std::array<float, 3> bottom{0.0f, 0.0f, 0.0f};
    std::array<float, 3> top{1.0f, 1.0f, 1.0f};
};

} // namespace niControls
