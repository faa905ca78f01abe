/*
 * Inverts a 6x6 matrix by Gauss-Jordan elimination on a copy, repeating each row swap, scaling and
 * subtraction on a matrix that starts as the identity; once the copy has become the identity, that
 * matrix is the inverse. Each pivot is the first row at or below the diagonal above kZeroEpsilon
 * in magnitude, not the largest one.
 */
#include "geometry/niMatrix6f.h"

#include "geometry/niPoint3.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace niTypes {

namespace {

void swapRows(niMatrix6f& a, int r1, int r2)
{
    for (int c = 0; c < 6; ++c)
        std::swap(a(r1, c), a(r2, c));
}

// The first row from col down whose element in col is larger than kZeroEpsilon, or -1.
int pivotRow(const niMatrix6f& a, int col)
{
    for (int row = col; row < 6; ++row)
        if (std::fabs(a(row, col)) > kZeroEpsilon)
            return row;
    return -1;
}

} // namespace

void niMatrix6f::setIdentity()
{
    m.fill(0.0f);
    for (int i = 0; i < 6; ++i)
        (*this)(i, i) = 1.0f;
}

bool invert(const niMatrix6f& source, niMatrix6f& inverse)
{
    niMatrix6f a = source;
    inverse.setIdentity();
    for (int col = 0; col < 6; ++col) {
        const int row = pivotRow(a, col);
        // With no pivot the result is false, and inverse is left partly reduced.
        if (row < 0)
            return false;
        if (row != col) {
            swapRows(a, row, col);
            swapRows(inverse, row, col);
        }
        // Makes the pivot 1: a pivot of 4 gives a scale of 0.25.
        const float scale = 1.0f / a(col, col);
        for (int c = 0; c < 6; ++c) {
            a(col, c) *= scale;
            inverse(col, c) *= scale;
        }
        // Clears the pivot column in the rows both above and below the pivot.
        for (int r = 0; r < 6; ++r) {
            const float factor = a(r, col);
            if (r == col || factor == 0.0f)
                continue;
            for (int c = 0; c < 6; ++c) {
                a(r, c) -= factor * a(col, c);
                inverse(r, c) -= factor * inverse(col, c);
            }
        }
    }
    return true;
}

niMatrix6f invert(const niMatrix6f& source)
{
    niMatrix6f inverse;
    if (!invert(source, inverse))
        throw std::runtime_error("niTypes::invert: Try to invert singular matrix");
    return inverse;
}

} // namespace niTypes
