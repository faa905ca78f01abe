#pragma once

#include "geometry/niPoint3.h"

#include <vector>

namespace niTypes {

// Curvature of a surface at one vertex from a weighted least-squares fit of a quadratic patch.
struct niCurvatureFit
{
    float gauss = 0.0f;
    float mean = 0.0f;
    // Normal of the fitted patch at the vertex (not normalised).
    niPoint3<float> normal;
};

// Fits X(s, t) = a0 + a1 s + a2 t + a3 s^2 + a4 s t + a5 t^2 to the offsets of the vertices of
// neighbourhood (the centre first) from the centre, in a tangent frame of the centre's normal,
// weighting each by a Gaussian of radius sigma. False when the fit's normal matrix is singular.
bool fitCurvature(const std::vector<niPoint3<float>>& vertices, const std::vector<int>& neighbourhood,
                  const niPoint3<float>& normal, float sigma, niCurvatureFit& result);

} // namespace niTypes
