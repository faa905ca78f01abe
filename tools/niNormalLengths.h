#pragma once

#include "geometry/niPoint3.h"

#include <vector>

namespace niControls {

// For each vertex the mean length of the triangle edges that meet at it (each edge counted once
// per incident triangle); 0 for a vertex that no triangle uses. Drawn normals get this length,
// so they scale with the local mesh density. A triangle index outside the vertex array throws
// std::out_of_range.
std::vector<float> normalLengths(const std::vector<niTypes::niPoint3<float>>& vertices,
                                 const std::vector<niTypes::niPoint3<int>>& triangles);

} // namespace niControls
