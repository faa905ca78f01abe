/*
 * Inverts 4x4 matrices stored row by row (element [4 * row + col]) by Gauss-Jordan elimination,
 * and maps 3D points through a projective matrix with a division by w.
 */
#include "geometry/niProjective.h"

#include <cmath>
#include <utility>

namespace niTypes {

bool invert(const niMatrix4d& source, niMatrix4d& inverse)
{
    // The work is done on a copy. Each row operation applied to a is mirrored on inverse, so once
    // a has become the identity, inverse holds the inverse.
    niMatrix4d a = source;
    inverse.setIdentity();
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[4 * row + col]) > std::fabs(a[4 * pivot + col]))
                pivot = row;
        }
        // The largest remaining entry in this column is still about zero, so the matrix counts as
        // singular and inverse is left partly reduced.
        if (std::fabs(a[4 * pivot + col]) < 1e-300)
            return false;
        for (int k = 0; k < 4; ++k) {
            std::swap(a[4 * col + k], a[4 * pivot + k]);
            std::swap(inverse[4 * col + k], inverse[4 * pivot + k]);
        }
        const double scale = 1.0 / a[4 * col + col];
        for (int k = 0; k < 4; ++k) {
            a[4 * col + k] *= scale;
            inverse[4 * col + k] *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            const double factor = a[4 * row + col];
            if (row == col || factor == 0.0)
                continue;
            for (int k = 0; k < 4; ++k) {
                a[4 * row + k] -= factor * a[4 * col + k];
                inverse[4 * row + k] -= factor * inverse[4 * col + k];
            }
        }
    }
    return true;
}

bool applyProjective(const niMatrix4d& m, const double in[3], double out[3])
{
    double r[4];
    for (int row = 0; row < 4; ++row)
        r[row] = m[4 * row] * in[0] + m[4 * row + 1] * in[1] + m[4 * row + 2] * in[2] + m[4 * row + 3];
    // A point mapped to w = 0 has no Cartesian image, so out is left untouched.
    if (r[3] == 0.0)
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = r[k] / r[3];
    return true;
}

} // namespace niTypes
