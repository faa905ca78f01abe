#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"

#include <array>

namespace niControls {

// The matrices of OpenGL's fixed pipeline (glFrustum, glOrtho, gluLookAt, glScale, glTranslate) as
// niMatrix4d, which is row-major, and the conversions to and from OpenGL's column-major layout.

niTypes::niMatrix4d frustumMatrix(double left, double right, double bottom, double top, double zNear,
                                  double zFar);
// The symmetric frustum of a vertical field of view (degrees) and a width / height aspect.
niTypes::niMatrix4d perspectiveMatrix(double fieldOfViewDegrees, double aspect, double zNear, double zFar);
niTypes::niMatrix4d orthoMatrix(double left, double right, double bottom, double top, double zNear,
                                double zFar);
niTypes::niMatrix4d lookAtMatrix(const niTypes::niPoint3<float>& eye, const niTypes::niPoint3<float>& target,
                                 const niTypes::niPoint3<float>& up);
niTypes::niMatrix4d scaleMatrix(double sx, double sy, double sz);
niTypes::niMatrix4d translationMatrix(double dx, double dy, double dz);
// The inverse by Gauss-Jordan elimination with partial pivoting; false for a singular matrix.
bool invertMatrix(const niTypes::niMatrix4d& matrix, niTypes::niMatrix4d& inverse);

// The 16 elements in the order glLoadMatrixd and gluProject expect.
std::array<double, 16> toGLLayout(const niTypes::niMatrix4d& matrix);
niTypes::niMatrix4d fromGLLayout(const double* elements);

// A window position and depth of a world point, as gluProject gives it.
struct WindowPoint
{
    double x;
    double y;
    double depth;
};

// gluProject with the camera's matrices and viewport (x, y, width, height).
WindowPoint projectToWindow(const niTypes::niPoint3<double>& point, const niTypes::niMatrix4d& modelView,
                            const niTypes::niMatrix4d& projection, const std::array<int, 4>& viewport);
// gluUnProject, the reverse of projectToWindow.
niTypes::niPoint3<double> unprojectFromWindow(const WindowPoint& window, const niTypes::niMatrix4d& modelView,
                                              const niTypes::niMatrix4d& projection,
                                              const std::array<int, 4>& viewport);

} // namespace niControls
