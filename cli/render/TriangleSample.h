#pragma once

#include "geometry/niPolySurface.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Zantor::Render {

// One triangle from each run of k triangles of surface, at a scattered but fixed place in the
// run, with k chosen so that about targetTriangles remain (all of them, unchanged, when the
// surface has no more). Each has three corners of its own and is grown about its centre by twice
// the square root of k, so that the sample covers about the surface's area. Drawn filled, it
// shows the surface's shape and shading at a small share of the cost of the whole. The
// surface's transform is kept; textures are not.
std::shared_ptr<niTypes::niPolySurface> triangleSample(const niTypes::niPolySurface& surface,
                                                       std::size_t targetTriangles);

// The run length k that leaves about targetTriangles of triangleCount; at least 1.
std::size_t sampleStep(std::size_t triangleCount, std::size_t targetTriangles);

// The indices triangleSample keeps of triangleCount triangles with runs of step, increasing.
std::vector<std::size_t> samplePicks(std::size_t triangleCount, std::size_t step);

// The sample triangleSample makes with that step, from a surface that holds only the picked
// triangles, in pick order.
std::shared_ptr<niTypes::niPolySurface> pickedTriangleSample(const niTypes::niPolySurface& picked,
                                                             std::size_t step);

// The triangleSample of the surface in the file at path, or null, with the reason, when the
// file cannot be loaded. Binary PLY files whose faces are all triangles are read with only the
// picked faces, so that the whole triangle array is never made.
std::shared_ptr<niTypes::niPolySurface> loadTriangleSample(const std::string& path,
                                                           std::size_t targetTriangles, std::string& reason);

} // namespace Zantor::Render
