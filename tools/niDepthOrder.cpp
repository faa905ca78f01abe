/*
 * Orders triangles back to front by projecting each centroid with the current GL matrices and
 * viewport through gluProject, then stably sorting the indices by the window depth it returns.
 */
#include "tools/niDepthOrder.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <numeric>

namespace niControls {

using niTypes::niPoint3;

std::vector<int> backToFrontOrder(const std::vector<niPoint3<float>>& vertices,
                                  const std::vector<niPoint3<int>>& triangles)
{
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    // gluProject writes each depth straight into this vector; its x and y results are discarded.
    std::vector<double> depth(triangles.size(), 0.0);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const niPoint3<int>& t = triangles[i];
        // vertices.at throws std::out_of_range for a triangle corner beyond the vertex list.
        const niPoint3<float> c = (vertices.at(t.x) + vertices.at(t.y) + vertices.at(t.z)) * (1.0f / 3.0f);
        GLdouble x = 0;
        GLdouble y = 0;
        gluProject(c.x, c.y, c.z, modelView, projection, viewport, &x, &y, &depth[i]);
    }
    std::vector<int> order(triangles.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&depth](int a, int b) { return depth[a] > depth[b]; });
    return order;
}

} // namespace niControls
