#pragma once

#include "toolbar/niBackground.h"
#include "toolbar/niLight.h"

#include <memory>

namespace niControls {

// The start of every frame: clears the view to the background's bottom colour, draws the
// background gradient and sets up the light along the current view. Without the background
// the view is cleared to transparent black. Its render settings are handed to the light.
class niSceneFrame : public iRenderer
{
  public:
    void render(RenderContext& context) override;

    void setBackgroundShown(bool shown) { backgroundShown = shown; }

    const std::shared_ptr<niBackground>& getBackground() const { return background; }
    const std::shared_ptr<niLight>& getLight() const { return light; }

  private:
    std::shared_ptr<niBackground> background = std::make_shared<niBackground>();
    std::shared_ptr<niLight> light = std::make_shared<niLight>();
    bool backgroundShown = true;
};

} // namespace niControls
