#pragma once

#include "geometry/niMatrix4.h"

namespace niTypes {

// Gauss-Jordan inversion with partial pivoting; false for a singular matrix.
bool invert(const niMatrix4d& source, niMatrix4d& inverse);

// (x, y, z, 1) through m, divided by w; false when w is 0.
bool applyProjective(const niMatrix4d& m, const double in[3], double out[3]);

} // namespace niTypes
