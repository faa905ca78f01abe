#pragma once

#include "geometry/niPoint3.h"

namespace niControls {

// The state of the view that every render call receives.
struct RenderContext
{
    // The picked 3D point; also the centre about which the camera rotates and pans.
    niTypes::niPoint3<float> pickedPoint;
    // True when pickedPoint came from a successful pick under the cursor.
    bool pointValid = false;
    // 1 while the camera or the transform tool is dragged; surfaces then draw simplified.
    int interacting = 0;
    // True once every renderer of the current scene has been drawn.
    bool sceneComplete = false;
};

} // namespace niControls
