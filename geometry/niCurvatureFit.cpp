/*
 * Estimates curvature at one vertex by fitting a quadratic patch to its neighbours' offsets. The
 * offsets are expressed in an orthonormal tangent frame (u, w) of the given normal. The weighted
 * normal equations are solved with a 6x6 inverse, and the first and second fundamental forms are
 * read off the fitted derivatives at the origin.
 */
#include "geometry/niCurvatureFit.h"

#include "geometry/niCheckedIndex.h"
#include "geometry/niMatrix6f.h"

#include <array>
#include <cmath>

namespace niTypes {

namespace {

// A unit tangent of the plane with normal n: the x axis projected into the plane, or the y
// axis when the normal is (nearly) parallel to x.
niPoint3<float> tangentOf(const niPoint3<float>& n)
{
    niPoint3<float> u = niPoint3<float>(1, 0, 0) - n * n.x;
    // For a unit normal along ±x the projection vanishes; for example, n = (1, 0, 0) gives u =
    // (1,0,0) - (1,0,0) = 0, so y is projected instead.
    if (isZero(u))
        u = niPoint3<float>(0, 1, 0) - n * n.y;
    normalize(u);
    return u;
}

} // namespace

bool fitCurvature(const std::vector<niPoint3<float>>& vertices, const std::vector<int>& neighbourhood,
                  const niPoint3<float>& normal, float sigma, niCurvatureFit& result)
{
    // The first entry is the centre. Its own offset is zero, so it adds only to the constant
    // coefficient's row and column.
    const niPoint3<float>& centre = checkedAt(vertices, neighbourhood.front());
    const niPoint3<float> u = tangentOf(normal);
    niPoint3<float> w = cross(normal, u);
    normalize(w);
    const float inverseSigma = 1.0f / sigma;
    // The weight is exp(-|d|^2 / (2 sigma^2)); with sigma = 4, a neighbour at distance 4 gets
    // exp(-0.5), about 0.61.
    const float weightScale = inverseSigma * inverseSigma * 0.5f;

    niMatrix6f a;
    std::array<std::array<float, 6>, 3> rhs{};
    for (const int j : neighbourhood) {
        const niPoint3<float> d = checkedAt(vertices, j) - centre;
        const float s = dot(d, u), t = dot(d, w);
        const float weight = std::exp(-squaredLength(d) * weightScale);
        // Monomials of the patch. a accumulates the sum of weight·b·b^T, and rhs[axis] accumulates
        // the sum of weight·b·d[axis].
        const std::array<float, 6> b{1.0f, s, t, s * s, s * t, t * t};
        for (int r = 0; r < 6; ++r) {
            const float wb = weight * b[r];
            for (int c = 0; c < 6; ++c)
                a(r, c) += wb * b[c];
            for (int axis = 0; axis < 3; ++axis)
                rhs[axis][r] += wb * d[axis];
        }
    }
    niMatrix6f inverse;
    // On a singular system result is left untouched.
    if (!invert(a, inverse))
        return false;

    std::array<std::array<float, 6>, 3> alpha{};
    for (int axis = 0; axis < 3; ++axis)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                alpha[axis][r] += inverse(r, c) * rhs[axis][c];
    const auto coefficient = [&](int k) { return niPoint3<float>(alpha[0][k], alpha[1][k], alpha[2][k]); };
    // Derivatives at s = t = 0: X_s = a1, X_t = a2, X_ss = 2·a3, X_st = a4, X_tt = 2·a5.
    const niPoint3<float> xs = coefficient(1), xt = coefficient(2), xss = coefficient(3) * 2.0f,
                          xst = coefficient(4), xtt = coefficient(5) * 2.0f;
    const niPoint3<float> n = cross(xs, xt);
    const float e = dot(xs, xs), f = dot(xs, xt), g = dot(xt, xt);
    const float l = dot(xss, n), m = dot(xst, n), nn = dot(xtt, n);
    const float det = e * g - f * f;
    // n is not normalised and |n|^2 = det, so l, m and nn each carry an extra factor sqrt(det).
    // Dividing by det^2 rather than det gives (LN - M^2)/(EG - F^2).
    result.gauss = (l * nn - m * m) / (det * det);
    // The same scaling turns the usual division by 2·det into 2·det^1.5. The sign is negated.
    result.mean = -0.5f * (e * nn + g * l - 2.0f * f * m) / std::pow(det, 1.5f);
    result.normal = n;
    return true;
}

} // namespace niTypes
