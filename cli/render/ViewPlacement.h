#pragma once

#include "cli/render/RenderOptions.h"
#include "geometry/niMatrix4.h"

#include <memory>
#include <vector>

namespace niControls {
class iRenderer;
}

namespace Zantor::Render {

// The camera of one picture, in the viewer's terms: a perspective projection and a model-view.
struct ViewPlacement
{
    niTypes::niMatrix4d projection;
    niTypes::niMatrix4d modelView;
};

// The viewer's start camera for a picture of width x height: perspective with a vertical field
// of view of 45 degrees, looking from (0, 0, 1500) at the origin with y up.
ViewPlacement homePlacement(int width, int height);

// Places the camera for view: home as above; any other view looks at the renderers from its
// direction and fits them into the picture with the viewer's perspective fit, then moves the
// clipping planes around them so that surfaces of any scale are drawn whole.
ViewPlacement placeView(RenderOptions::View view,
                        const std::vector<std::shared_ptr<niControls::iRenderer>>& renderers, int width,
                        int height);

} // namespace Zantor::Render
