#pragma once

#include "geometry/niMatrix4.h"
#include "image/niImage.h"

#include <vector>

namespace niControls {

class niPolySurfRenderer;
class VisibilityFilter;

// The elements of a surface that a paint stroke covers. mask is a one-channel picture of the
// viewport, top row first, non-zero where the brush went; viewMatrix is projection x model-view
// (without the surface's transform), the matrix filter was grabbed with. A triangle that is not
// hidden is painted when one of its corners projects into the mask and, with a filter, is
// visible there. Returns one byte per element of selectionType: painted triangles for polygons,
// the three corners of each painted triangle for vertices, one byte for the whole object (set
// when anything was painted); an empty vector for any other type.
std::vector<unsigned char> paintedElements(const niPolySurfRenderer& renderer, int selectionType,
                                           const niTypes::niImage<unsigned char>& mask,
                                           const niTypes::niMatrix4d& viewMatrix,
                                           const VisibilityFilter* filter);

} // namespace niControls
