#pragma once

#include "view/iRenderer.h"

#include <array>

namespace niControls {

// The scene's lights: GL_LIGHT0 from the given position and, unless back faces are to show
// black, GL_LIGHT1 from the opposite direction so that faces turned away are lit too.
// The render window copies the default render settings in and points the light along the
// viewing direction before each frame.
class niLight : public iRenderer
{
  public:
    static constexpr int kObjectKind = 3;

    niLight() { objectKind = kObjectKind; }

    void render(RenderContext& context) override;

    // (x, y, z, w); w = 0 makes a directional light shining from (x, y, z).
    void setPosition(const std::array<float, 4>& value) { position = value; }
    const std::array<float, 4>& getPosition() const { return position; }
    // Whether the last render switched GL_LIGHT1 on.
    bool isBackLightOn() const { return backLightOn; }

  private:
    void setUpLight(unsigned light, const std::array<float, 4>& lightPosition) const;

    std::array<float, 4> diffuse{1.0f, 1.0f, 1.0f, 0.0f};
    std::array<float, 4> specular{1.0f, 1.0f, 1.0f, 0.0f};
    std::array<float, 4> ambient{1.0f, 1.0f, 1.0f, 0.0f};
    // Constant, linear and quadratic; a directional light ignores them.
    std::array<float, 3> attenuation{1.0f, 0.0f, 0.0f};
    std::array<float, 4> position{0.0f, 0.0f, 1.0f, 0.0f};
    bool backLightOn = true;
};

} // namespace niControls
