#pragma once

#include "image/niImage.h"

namespace niTypes {

// Reads the depth buffer of the current GL viewport into a one-channel picture of window
// depths in [0, 1] with tightly packed rows, row 0 on top, reusing the picture's memory when it
// has that shape already. False when the viewport has no width or height.
bool niGrabDepth(niImage<float>& image);

// Reads the part of the current viewport between the corners (x0, y0) and (x1, y1), given in
// any order in the viewport's pixel coordinates with y growing downwards: (x1 - x0) x (y1 - y0)
// pixels, the first of them at (min x, min y). Corners lie on pixel edges, so (0, 0) and
// (width, height) span the whole viewport. False when a corner lies outside the viewport or
// the viewport is empty; throws std::invalid_argument "niImage::create - invalid image size"
// when the rectangle has no width or height.
bool niGrabDepth(niImage<float>& image, int x0, int y0, int x1, int y1);

} // namespace niTypes
