#pragma once

#include "geometry/niPolySurface.h"

#include <vector>

namespace niControls {

// The smoothing brush's work on a surface: one relaxation step of a few vertices and the
// normals around them, leaving the rest of the surface untouched.

// Moves each listed vertex to p / 3 + 2/3 of the mean of its neighbours (in single precision),
// all from the positions before the step. Boundary vertices and vertices without neighbours
// stay. False, with nothing changed, unless the surface has vertices and its vertex-neighbour
// lists and boundary-vertex bits are built for them.
bool smoothVertices(niTypes::niPolySurface& surface, const std::vector<int>& listed);

// Recomputes the vertex normal of each listed vertex as the normalised sum of the unit normals
// of its triangles (VERTEX_TRIANGLES must be built), and refreshes the built triangle normals of
// those triangles, so that flat shading follows the moved vertices too. Nothing happens without
// vertex normals, triangles or vertices.
void recomputeVertexNormals(niTypes::niPolySurface& surface, const std::vector<int>& listed);

// The normal recomputeVertexNormals gives vertex v when the surface's vertices are at positions
// (one per vertex of the surface, whose VERTEX_TRIANGLES must be built).
niTypes::niPoint3<float> recomputedVertexNormal(const niTypes::niPolySurface& surface,
                                                const std::vector<niTypes::niPoint3<float>>& positions,
                                                int v);

} // namespace niControls
