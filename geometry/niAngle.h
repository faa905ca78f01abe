#pragma once

namespace niTypes {

// The angle (radians) whose cosine is cosine, by a fixed polynomial approximation in single
// precision (pi/2 for 0; less accurate near -1). The normals and curvature builders rely on
// exactly this approximation, never on the library arc cosine.
float angleFromCosine(float cosine);

} // namespace niTypes
