#pragma once

#include "geometry/niPoint3.h"

#include <cstddef>
#include <limits>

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
    // The piece of a renderer's drawing order to draw, [pieceBegin, pieceEnd), when the view
    // splits one large renderer over several steps; the whole order by default. Everything drawn
    // once per renderer (selection marks, normals, boundary) goes with the last piece.
    std::size_t pieceBegin = 0;
    std::size_t pieceEnd = std::numeric_limits<std::size_t>::max();
};

} // namespace niControls
