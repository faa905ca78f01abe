#pragma once

#include "geometry/niPoint3.h"

#include <cstddef>

namespace niTypes {

// Loops over large point arrays take the points in runs, as one flat float array: eight
// three-float records fill whole vector registers, and a running value per float of a run
// leaves no dependence from one point to the next, so that the loop vectorises.
constexpr std::size_t kRunPoints = 8;
constexpr std::size_t kRunFloats = 3 * kRunPoints;

static_assert(sizeof(niPoint3<float>) == 3 * sizeof(float), "points are read as a flat float array");

} // namespace niTypes
