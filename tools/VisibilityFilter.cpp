/*
 * Tests world points against a depth picture and the projection x model-view matrix it was drawn
 * with. grab reads both from the current GL state and passes them to assign. assign checks them
 * and stores them together with the matrix's inverse. isVisible projects a point to its pixel,
 * rebuilds the drawn surface point there with the inverse, and compares the two positions.
 */
#include "tools/VisibilityFilter.h"

#include "tools/niDepthGrab.h"
#include "view/glMatrices.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

namespace niControls {

using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// (x, y, z, 1) through m, divided by w; false when w is 0.
bool applyProjective(const niMatrix4d& m, const double in[3], double out[3])
{
    double r[4];
    for (int row = 0; row < 4; ++row)
        r[row] = m[4 * row] * in[0] + m[4 * row + 1] * in[1] + m[4 * row + 2] * in[2] + m[4 * row + 3];
    // A w of 0 has no projection, so isVisible reports such a point as not visible.
    if (r[3] == 0.0)
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = r[k] / r[3];
    return true;
}

} // namespace

bool VisibilityFilter::grab()
{
    niTypes::niImage<float> depth;
    if (!niTypes::niGrabDepth(depth))
        return false;

    GLdouble projection[16];
    GLdouble modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    return assign(std::vector<float>(depth.data, depth.data + depth.size), depth.width, depth.height,
                  fromGLLayout(projection) * fromGLLayout(modelView));
}

bool VisibilityFilter::assign(std::vector<float> depth, int width, int height, const niMatrix4d& matrix)
{
    // The filter is emptied first, so any failure below leaves it empty, and isVisible then
    // returns false.
    m_depth.clear();
    m_width = m_height = 0;
    if (width <= 0 || height <= 0 || depth.size() != static_cast<std::size_t>(width) * height)
        return false;
    if (!invertMatrix(matrix, m_inverse))
        return false;
    m_depth = std::move(depth);
    m_width = width;
    m_height = height;
    m_matrix = matrix;
    return true;
}

bool VisibilityFilter::isVisible(const niPoint3<float>& point) const
{
    if (m_depth.empty())
        return false;
    const double world[3] = {point.x, point.y, point.z};
    double ndc[3];
    if (!applyProjective(m_matrix, world, ndc))
        return false;
    // NDC from -1 to 1 maps to pixels 0 to size; for example, a width of 640 and x = 0 give column
    // 320.
    const double column = std::floor((ndc[0] + 1.0) * m_width / 2.0);
    const double fromBottom = std::floor((ndc[1] + 1.0) * m_height / 2.0);
    if (column < 0 || column >= m_width || fromBottom < 0 || fromBottom >= m_height)
        return false;
    // The picture stores its top row first while NDC y grows upwards, so the row index is flipped.
    const std::size_t row = static_cast<std::size_t>(m_height - 1 - static_cast<int>(fromBottom));
    const float depth = m_depth[row * m_width + static_cast<std::size_t>(column)];
    // A depth of 1 is the far plane, where nothing was drawn.
    if (depth >= 1.0f)
        return false;
    // The window depth from 0 to 1 is mapped back to NDC z from -1 to 1 before the inverse is
    // applied.
    const double window[3] = {ndc[0], ndc[1], 2.0 * depth - 1.0};
    double seen[3];
    if (!applyProjective(m_inverse, window, seen))
        return false;
    const double dx = seen[0] - world[0];
    const double dy = seen[1] - world[1];
    const double dz = seen[2] - world[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kTolerance;
}

} // namespace niControls
