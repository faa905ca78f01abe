/*
 * Builds OpenGL-style projection, view, scale and translation matrices as row-major niMatrix4d,
 * element 4·row+col, and converts them to and from the column-major layout GLU expects.
 * projectToWindow and unprojectFromWindow transpose both matrices before each GLU call, so callers
 * keep row-major matrices throughout. invertMatrix is a separate Gauss–Jordan inversion.
 */
#include "view/glMatrices.h"

#include <GL/glu.h>

#include <cmath>
#include <utility>

namespace niControls {

using niTypes::niMatrix4d;
using niTypes::niPoint3;

niMatrix4d frustumMatrix(double l, double r, double b, double t, double n, double f)
{
    niMatrix4d m;
    // This is glFrustum's matrix written in rows. The last row copies -z into w for the
    // perspective divide, and an off-centre window shifts x and y in proportion to depth.
    m.m = {2 * n / (r - l),
           0,
           (r + l) / (r - l),
           0, //
           0,
           2 * n / (t - b),
           (t + b) / (t - b),
           0, //
           0,
           0,
           -(f + n) / (f - n),
           -2 * f * n / (f - n), //
           0,
           0,
           -1,
           0};
    return m;
}

niMatrix4d perspectiveMatrix(double fieldOfViewDegrees, double aspect, double zNear, double zFar)
{
    // Half the field of view in radians is fov·π/360. For example, 90 degrees with zNear 1 gives h
    // = tan(π/4) = 1, and aspect 2 then gives w = 2.
    const double h = std::tan(fieldOfViewDegrees * 3.14159265358979323846 / 360.0) * zNear;
    const double w = aspect * h;
    return frustumMatrix(-w, w, -h, h, zNear, zFar);
}

niMatrix4d orthoMatrix(double l, double r, double b, double t, double n, double f)
{
    niMatrix4d m;
    // Maps x in [l,r], y in [b,t] and z from -n to -f linearly onto -1..1, with w kept at 1 and no
    // divide.
    m.m = {2 / (r - l),
           0,
           0,
           -(r + l) / (r - l), //
           0,
           2 / (t - b),
           0,
           -(t + b) / (t - b), //
           0,
           0,
           -2 / (f - n),
           -(f + n) / (f - n), //
           0,
           0,
           0,
           1};
    return m;
}

niMatrix4d lookAtMatrix(const niPoint3<float>& eye, const niPoint3<float>& target, const niPoint3<float>& up)
{
    niPoint3<float> forward = target - eye;
    niTypes::normalize(forward);
    // side and trueUp are rebuilt from forward, so up only needs to be non-parallel to forward,
    // not exactly perpendicular to it.
    niPoint3<float> side = niTypes::cross(forward, up);
    niTypes::normalize(side);
    const niPoint3<float> trueUp = niTypes::cross(side, forward);
    niMatrix4d m;
    // The rows are the camera's right, up and backward axes, so the camera looks down -z. The
    // translation by -eye applies first.
    m.m = {side.x,     side.y,     side.z,     0, trueUp.x, trueUp.y, trueUp.z, 0,
           -forward.x, -forward.y, -forward.z, 0, 0,        0,        0,        1};
    return m * niMatrix4d::translation(-eye);
}

niMatrix4d scaleMatrix(double sx, double sy, double sz)
{
    niMatrix4d m;
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
    return m;
}

niMatrix4d translationMatrix(double dx, double dy, double dz)
{
    niMatrix4d m;
    m[3] = dx;
    m[7] = dy;
    m[11] = dz;
    return m;
}

std::array<double, 16> toGLLayout(const niMatrix4d& matrix)
{
    std::array<double, 16> gl;
    // Transposes the matrix. For example, the x translation at row-major index 3 lands at GL index
    // 12.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            gl[4 * col + row] = matrix[4 * row + col];
    return gl;
}

niMatrix4d fromGLLayout(const double* elements)
{
    niMatrix4d matrix;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            matrix[4 * row + col] = elements[4 * col + row];
    return matrix;
}

WindowPoint projectToWindow(const niPoint3<double>& point, const niMatrix4d& modelView,
                            const niMatrix4d& projection, const std::array<int, 4>& viewport)
{
    const auto mv = toGLLayout(modelView);
    const auto pr = toGLLayout(projection);
    WindowPoint window{};
    gluProject(point.x, point.y, point.z, mv.data(), pr.data(), viewport.data(), &window.x, &window.y,
               &window.depth);
    return window;
}

niPoint3<double> unprojectFromWindow(const WindowPoint& window, const niMatrix4d& modelView,
                                     const niMatrix4d& projection, const std::array<int, 4>& viewport)
{
    const auto mv = toGLLayout(modelView);
    const auto pr = toGLLayout(projection);
    niPoint3<double> point;
    gluUnProject(window.x, window.y, window.depth, mv.data(), pr.data(), viewport.data(), &point.x, &point.y,
                 &point.z);
    return point;
}

bool invertMatrix(const niMatrix4d& source, niMatrix4d& inverse)
{
    niMatrix4d a = source;
    inverse.setIdentity();
    // Gauss–Jordan elimination with partial pivoting. Each column swaps in the row of largest
    // magnitude, scales it to pivot 1 and clears that column from every other row, turning a into
    // identity and inverse into source's inverse.
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[4 * row + col]) > std::fabs(a[4 * pivot + col]))
                pivot = row;
        }
        // On false, inverse is left partly reduced and must not be used.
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

} // namespace niControls
