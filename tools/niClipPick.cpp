/*
 * Classifies every vertex once against the six clip planes and stores one code byte per vertex.
 * Point and triangle hits are then answered from those codes, and a triangle polygon is clipped
 * only when the codes cannot decide. The matrix is copied, but the vertex list is held by
 * reference, so it must outlive the object and stay unchanged after construction. The top two bits
 * of each code byte cache the visibility filter's answer for that vertex.
 */
#include "tools/niClipPick.h"

#include "tools/VisibilityFilter.h"
#include "view/glMatrices.h"

#include <GL/gl.h>

namespace niControls {

using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

using Clip = std::array<double, 4>;

// The signed distance of a clip point to plane p: x + w, w - x, y + w, w - y, z + w, w - z.
double planeDistance(const Clip& c, int plane)
{
    // plane / 2 picks the axis: planes 0 and 1 test x, 2 and 3 test y, and 4 and 5 test z.
    const double coordinate = c[static_cast<std::size_t>(plane / 2)];
    return plane % 2 == 0 ? c[3] + coordinate : c[3] - coordinate;
}

// Bit p set means the point lies outside plane p. A distance of exactly 0 counts as inside.
unsigned char outcode(const Clip& c)
{
    unsigned char code = 0;
    for (int plane = 0; plane < 6; ++plane) {
        if (planeDistance(c, plane) < 0.0)
            code = static_cast<unsigned char>(code | (1u << plane));
    }
    return code;
}

} // namespace

niClipPick::niClipPick(const niMatrix4d& clipMatrix, const std::vector<niPoint3<float>>& points)
    : matrix(clipMatrix), vertices(points), codes(points.size())
{
    for (std::size_t v = 0; v < vertices.size(); ++v)
        codes[v] = outcode(clip(v));
}

niMatrix4d niClipPick::currentClipMatrix(const niMatrix4d& transform)
{
    GLdouble projection[16];
    GLdouble modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    return fromGLLayout(projection) * fromGLLayout(modelView) * transform;
}

// Multiplies the row-major matrix (element 4 * row + column) by (x, y, z, 1) in double precision.
std::array<double, 4> niClipPick::clip(std::size_t vertex) const
{
    const niPoint3<float>& p = vertices[vertex];
    Clip c;
    for (int row = 0; row < 4; ++row)
        c[static_cast<std::size_t>(row)] = matrix[4 * row] * p.x + matrix[4 * row + 1] * p.y +
                                           matrix[4 * row + 2] * p.z + matrix[4 * row + 3];
    return c;
}

bool niClipPick::triangleHit(const niPoint3<int>& t) const
{
    const auto a = static_cast<std::size_t>(t.x);
    const auto b = static_cast<std::size_t>(t.y);
    const auto c = static_cast<std::size_t>(t.z);
    const unsigned char ca = codes.at(a) & kOutside;
    const unsigned char cb = codes.at(b) & kOutside;
    const unsigned char cc = codes.at(c) & kOutside;
    // All three corners lie beyond one shared plane, so no part of the triangle can reach the
    // volume.
    if (ca & cb & cc)
        return false;
    // One corner inside the volume is enough for a hit.
    if (ca == 0 || cb == 0 || cc == 0)
        return true;
    // Corners beyond different planes may still cross a corner of the volume, and only clipping
    // tells.
    return clippedTriangleRemains(t);
}

// Clips the triangle plane by plane, as the GL pipeline does; whatever is left is a hit.
bool niClipPick::clippedTriangleRemains(const niPoint3<int>& t) const
{
    // A triangle clipped by six planes has at most nine corners.
    std::array<Clip, 12> polygon{clip(static_cast<std::size_t>(t.x)), clip(static_cast<std::size_t>(t.y)),
                                 clip(static_cast<std::size_t>(t.z))};
    std::array<Clip, 12> next{};
    std::size_t count = 3;
    // Sutherland–Hodgman clipping: each plane keeps the inside corners and adds the crossing point
    // of every edge that changes side. The loop stops early once nothing is left.
    for (int plane = 0; plane < 6 && count > 0; ++plane) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Clip& from = polygon[i];
            const Clip& to = polygon[(i + 1) % count];
            const double dFrom = planeDistance(from, plane);
            const double dTo = planeDistance(to, plane);
            if (dFrom >= 0.0)
                next[kept++] = from;
            if ((dFrom >= 0.0) != (dTo >= 0.0)) {
                // The signs differ, so the denominator is never 0 and s lies in [0, 1]. Example:
                // dFrom 2 and dTo -2 give s = 0.5, the midpoint.
                const double s = dFrom / (dFrom - dTo);
                Clip cut;
                for (std::size_t k = 0; k < 4; ++k)
                    cut[k] = from[k] + s * (to[k] - from[k]);
                next[kept++] = cut;
            }
        }
        polygon = next;
        count = kept;
    }
    return count > 0;
}

bool niClipPick::visible(std::size_t vertex, const niMatrix4d& transform, const VisibilityFilter& filter)
{
    unsigned char& code = codes[vertex];
    // The filter is asked only on the first call for a vertex, because the constructor leaves both
    // visibility bits clear. Later calls read the cached bit.
    if (!(code & kVisibilityKnown)) {
        const bool seen = filter.isVisible(transform.transform(vertices[vertex]));
        code = static_cast<unsigned char>(code | kVisibilityKnown | (seen ? kVisible : 0));
    }
    return (code & kVisible) != 0;
}

} // namespace niControls
