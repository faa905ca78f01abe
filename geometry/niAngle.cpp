/*
 * Approximates the arc cosine as sqrt(2(1 − cosine)) corrected by a quartic in 1 − cosine; fabs
 * keeps the result non-negative.
 */
#include "geometry/niAngle.h"

#include <cmath>

namespace niTypes {

float angleFromCosine(float cosine)
{
    const float t = 1.0f - cosine;
    const float poly =
        (((0.07392378f - 0.040827464f * t) * t - 0.16318718f) * t - 0.026921118f) * t + 0.00034973823f;
    return std::fabs(std::sqrt(2.0f * t) - poly);
}

} // namespace niTypes
