#pragma once

#include <array>

namespace niTypes {

// A 6x6 matrix of floats, row-major: the normal-equation matrix of the curvature fit.
struct niMatrix6f
{
    std::array<float, 36> m{};

    float& operator()(int row, int col) { return m[6 * row + col]; }
    float operator()(int row, int col) const { return m[6 * row + col]; }

    void setIdentity();
};

// Gauss-Jordan inversion of source into inverse; false when the matrix is singular
// (some column has no pivot larger than 1.1920929e-7 on or below the diagonal).
bool invert(const niMatrix6f& source, niMatrix6f& inverse);

// The same, throwing std::runtime_error("niTypes::invert: Try to invert singular matrix").
niMatrix6f invert(const niMatrix6f& source);

} // namespace niTypes
