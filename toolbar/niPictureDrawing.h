#pragma once

#include "geometry/niPoint3.h"
#include "image/niImage.h"

namespace niControls {

// A copy with rows of exactly width x channels samples, as glDrawPixels reads them here.
niTypes::niImage<unsigned char> niTightCopy(const niTypes::niImage<unsigned char>& source);

// Draws a 3-channel (opaque) or 4-channel (blended unless blending is refused)
// blue-green-red(-alpha) picture with glDrawPixels. The raster position is the window point
// (x, y), y counted from the top, taken back through the current matrices at depth 0.5.
// topDown pictures hold their top row first and grow downwards from the point; the others
// hold their bottom row first and grow upwards from it. Other channel counts draw nothing.
void niDrawPictureAt(const niTypes::niImage<unsigned char>& picture, int x, int y, bool topDown,
                     bool allowBlend);
// The same for a top-down picture whose top-left corner sits at a model-space point.
void niDrawPictureAtPoint(const niTypes::niImage<unsigned char>& picture,
                          const niTypes::niPoint3<float>& point, bool allowBlend);

} // namespace niControls
