/*
 * Hides the triangles that a painted stroke covers, then the vertices left with only hidden
 * triangles. Each vertex is projected once into the viewport and looked up in the stroke mask.
 * When there is a depth picture, that pixel's depth is turned back into a model point, and the
 * vertex counts only if it lies within kStrokeDepthTolerance of it. A visible triangle is hidden
 * when any corner or its centroid passes.
 */
#include "tools/niStrokeHide.h"

#include <array>
#include <cstddef>

namespace niControls {

using niTypes::niPoint3;

namespace {

bool inside(int index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// The point through m, divided by its w: window-cube coordinates through the view's matrix,
// model coordinates through its inverse. False when w is 0.
bool throughMatrix(const niTypes::niMatrix4d& m, double x, double y, double z, std::array<double, 3>& out)
{
    // The matrix is read row by row (element 4·row + column), and w comes from its fourth row.
    const double w = m[12] * x + m[13] * y + m[14] * z + m[15];
    if (w == 0.0)
        return false;
    for (int row = 0; row < 3; ++row)
        out[std::size_t(row)] =
            (m[4 * row] * x + m[4 * row + 1] * y + m[4 * row + 2] * z + m[4 * row + 3]) / w;
    return true;
}

// Whether a surface point lands on a painted pixel of the stroke and, with a depth picture, is
// what the view shows there.
bool underStroke(const StrokeView& view, const niPoint3<float>& p)
{
    std::array<double, 3> ndc;
    if (!throughMatrix(view.matrix, p.x, p.y, p.z, ndc))
        return false;
    // Outside 0..1 the point lies in front of the near plane or beyond the far plane.
    const double windowDepth = (ndc[2] + 1.0) / 2.0;
    if (windowDepth < 0.0 || windowDepth > 1.0)
        return false;
    const int u = int((ndc[0] + 1.0) * view.viewportWidth * 0.5 + 0.5);
    // Rows count downwards while NDC y points up. In a viewport 600 high, y = 1 gives -0.5,
    // truncated to row 0, and y = -1 gives 599.5, row 599.
    const int w = int(view.viewportHeight - 1 - (ndc[1] + 1.0) * view.viewportHeight * 0.5 + 0.5);
    // The mask covers only the part of the viewport starting at (originX, originY), and only the
    // value 1 counts as painted.
    const int mx = u - view.originX;
    const int my = w - view.originY;
    if (mx < 0 || my < 0 || mx >= view.maskWidth || my >= view.maskHeight ||
        (*view.mask)[std::size_t(my) * std::size_t(view.maskWidth) + std::size_t(mx)] != 1)
        return false;
    if (!view.depth)
        return true;
    const niTypes::niImage<float>& depth = *view.depth;
    if (u < 0 || w < 0 || u >= depth.width || w >= depth.height)
        return false;
    const float d = depth.row(w)[u];
    // A depth of exactly 1 is taken as no surface at that pixel.
    if (d == 1.0f)
        return false;
    std::array<double, 3> seen;
    // This unprojects the stored depth at the point's own x and y, not at the pixel centre.
    if (!throughMatrix(view.inverse, ndc[0], ndc[1], 2.0 * double(d) - 1.0, seen))
        return false;
    const double dx = seen[0] - p.x;
    const double dy = seen[1] - p.y;
    const double dz = seen[2] - p.z;
    return dx * dx + dy * dy + dz * dz < kStrokeDepthTolerance * kStrokeDepthTolerance;
}

} // namespace

std::size_t hideUnderStroke(const StrokeView& view, const std::vector<niPoint3<float>>& vertices,
                            const std::vector<niPoint3<int>>& triangles,
                            std::vector<unsigned char>& triangleVisible,
                            std::vector<unsigned char>& vertexVisible)
{
    // Without a mask of maskWidth × maskHeight entries nothing changes and 0 is returned.
    // triangleVisible must hold one entry per triangle.
    if (!view.mask || view.mask->size() != std::size_t(view.maskWidth) * std::size_t(view.maskHeight))
        return 0;
    // A corner is shared by several triangles: each vertex is tested once.
    std::vector<unsigned char> vertexHit(vertices.size(), 0);
    for (std::size_t v = 0; v < vertices.size(); ++v)
        vertexHit[v] = underStroke(view, vertices[v]) ? 1 : 0;
    std::size_t hidden = 0;
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        const niPoint3<int>& t = triangles[k];
        // Triangles that are already hidden are not counted again, so the result is the number
        // newly hidden. A triangle with a corner out of range is left as it is.
        if (!triangleVisible[k] || !inside(t.x, vertices.size()) || !inside(t.y, vertices.size()) ||
            !inside(t.z, vertices.size()))
            continue;
        const niPoint3<float>& a = vertices[std::size_t(t.x)];
        const niPoint3<float>& b = vertices[std::size_t(t.y)];
        const niPoint3<float>& c = vertices[std::size_t(t.z)];
        // The centroid test catches a triangle larger than the stroke whose corners all lie
        // outside it.
        const bool hit = vertexHit[std::size_t(t.x)] || vertexHit[std::size_t(t.y)] ||
                         vertexHit[std::size_t(t.z)] ||
                         underStroke(view, niPoint3<float>{(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f,
                                                           (a.z + b.z + c.z) / 3.0f});
        if (!hit)
            continue;
        triangleVisible[k] = 0;
        ++hidden;
    }
    hideVerticesOfHiddenTriangles(triangles, triangleVisible, vertexVisible);
    return hidden;
}

void hideVerticesOfHiddenTriangles(const std::vector<niPoint3<int>>& triangles,
                                   const std::vector<unsigned char>& triangleVisible,
                                   std::vector<unsigned char>& vertexVisible)
{
    // 0 no triangle, 1 only hidden triangles, 2 some visible triangle.
    std::vector<unsigned char> use(vertexVisible.size(), 0);
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        const unsigned char mark = triangleVisible[k] ? 2 : 1;
        for (int corner : {triangles[k].x, triangles[k].y, triangles[k].z}) {
            if (inside(corner, use.size()) && use[std::size_t(corner)] < mark)
                use[std::size_t(corner)] = mark;
        }
    }
    for (std::size_t v = 0; v < use.size(); ++v) {
        // Only vertices whose every triangle is hidden are cleared. Flags are never set to 1 here.
        if (use[v] == 1)
            vertexVisible[v] = 0;
    }
}

} // namespace niControls
