#pragma once

#include "geometry/niErasedElements.h"
#include "geometry/niPolySurface.h"

#include <vector>

namespace niTypes {

// Removes from surface, in one rewrite, the triangles whose triangleVisible entry is 0, every
// triangle with a corner whose vertexVisible entry is 0, the vertices whose entry is 0, and every
// vertex that only removed triangles used (its vertexVisible entry becomes 0 too); a vertex that
// no triangle used before stays unless its own entry is 0. Vertices and triangles keep their order
// and are renumbered; per-vertex texture coordinates follow their vertices, and each texture
// material keeps its remaining triangles with only the coordinates they still use, in their old
// order. Texture images stay shared and untouched. The derived data is released, the vertex
// triangles and vertex normals are built again, the texture tables rebuilt and the revision
// incremented once. A surface without vertices or without triangles is left as it is.
// Returns true when the surface changed; record, when given, then receives what was removed.
// Throws std::invalid_argument when a mask does not hold one entry per vertex or per triangle.
bool removeHiddenElements(niPolySurface& surface, std::vector<unsigned char>& vertexVisible,
                          const std::vector<unsigned char>& triangleVisible,
                          niErasedElements* record = nullptr);

} // namespace niTypes
