#pragma once

#include "geometry/niPoint3.h"

namespace niControls {

// Pixels per model unit at point under the current GL matrices and viewport: the window
// points (0, 0) and (100, 100), taken back to model space at the point's depth, lie
// 100 / scale units apart. Things drawn at the point with sizes divided by the scale keep
// their size on screen.
double niPixelScaleAt(const niTypes::niPoint3<float>& point);

} // namespace niControls
