#pragma once

#include "view/iRenderer.h"

#include <wx/font.h>

struct GLUquadric;

namespace niControls {

// The coordinate axes from the origin, red x, green y and blue z, each ending in a cone and
// labelled, and a small marker of the same colours at the picked rotation centre.
class niAxis : public iRenderer
{
  public:
    static constexpr int kObjectKind = 2;

    niAxis();

    void render(RenderContext& context) override;

  private:
    void drawCentreMarker(GLUquadric* quadric, const niTypes::niPoint3<float>& centre) const;
    void drawAxes(GLUquadric* quadric) const;

    float axisLength = 100.0f;
    wxFont labelFont;
};

} // namespace niControls
