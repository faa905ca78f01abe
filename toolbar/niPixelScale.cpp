/*
 * Measures how big the model unit is on screen at a point. It projects the point to get its window
 * depth, unprojects two window points at that depth, and divides 100 by their model-space
 * distance. For example, points 50 units apart give 2.
 */
#include "toolbar/niPixelScale.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace niControls {

double niPixelScaleAt(const niTypes::niPoint3<float>& point)
{
    double modelView[16];
    double projection[16];
    int viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double wx = 0.0;
    double wy = 0.0;
    double depth = 0.0;
    // Only depth is used; wx and wy are discarded.
    gluProject(point.x, point.y, point.z, modelView, projection, viewport, &wx, &wy, &depth);
    double a[3] = {};
    double b[3] = {};
    gluUnProject(0.0, 0.0, depth, modelView, projection, viewport, &a[0], &a[1], &a[2]);
    gluUnProject(100.0, 100.0, depth, modelView, projection, viewport, &b[0], &b[1], &b[2]);
    const double distance = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                      (b[2] - a[2]) * (b[2] - a[2]));
    return 100.0 / distance;
}

} // namespace niControls
