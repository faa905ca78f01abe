#pragma once

#include "geometry/niPolySurface.h"

#include <cstddef>
#include <memory>

namespace Zantor::Render {

// Every k-th triangle of surface, each with three corners of its own, chosen so that about
// targetTriangles remain (all of them when the surface has no more). Drawn as points, the
// sample shows the surface's shape and shading at a small share of the cost of the whole.
// The surface's transform is kept; textures are not.
std::shared_ptr<niTypes::niPolySurface> triangleSample(const niTypes::niPolySurface& surface,
                                                       std::size_t targetTriangles);

} // namespace Zantor::Render
