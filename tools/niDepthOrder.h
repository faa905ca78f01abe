#pragma once

#include "geometry/niPoint3.h"

#include <vector>

namespace niControls {

// The triangle indices ordered back to front for the current GL model-view, projection and
// viewport: by the window depth of each triangle's centroid, farthest first (equal depths keep
// index order). Translucent surfaces are drawn in this order so that blending shows the far side.
std::vector<int> backToFrontOrder(const std::vector<niTypes::niPoint3<float>>& vertices,
                                  const std::vector<niTypes::niPoint3<int>>& triangles);

} // namespace niControls
