#pragma once

#include "geometry/niPolySurface.h"

#include <cstddef>
#include <memory>

namespace Zantor::Render {

// One triangle from each run of k triangles of surface, at a scattered but fixed place in the
// run, with k chosen so that about targetTriangles remain (all of them, unchanged, when the
// surface has no more). Each has three corners of its own and is grown about its centre by twice
// the square root of k, so that the sample covers about the surface's area. Drawn filled, it
// shows the surface's shape and shading at a small share of the cost of the whole. The
// surface's transform is kept; textures are not.
std::shared_ptr<niTypes::niPolySurface> triangleSample(const niTypes::niPolySurface& surface,
                                                       std::size_t targetTriangles);

} // namespace Zantor::Render
