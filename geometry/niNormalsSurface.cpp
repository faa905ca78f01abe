#include "geometry/niNormalsSurface.h"

#include "geometry/niAngle.h"
#include "geometry/niCheckedIndex.h"
#include "geometry/niRelease.h"

#include <algorithm>
#include <cmath>

namespace niTypes {

namespace {

// The three corner positions of tri, each index checked against the vertex array.
struct Corners
{
    const niPoint3<float>& p0;
    const niPoint3<float>& p1;
    const niPoint3<float>& p2;
};

Corners cornersOf(const std::vector<niPoint3<float>>& vertices, const niPoint3<int>& tri)
{
    return {checkedAt(vertices, tri.x), checkedAt(vertices, tri.y), checkedAt(vertices, tri.z)};
}

float doubleLength(const niPoint3<float>& d)
{
    return static_cast<float>(std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z));
}

// The angle between two edges from their dot product and the product of their lengths; the
// cosine is clamped to [-1, 1] so that rounding on a needle triangle cannot give NaN.
float cornerAngle(float dotProduct, float lengths)
{
    return angleFromCosine(std::clamp(dotProduct / lengths, -1.0f, 1.0f));
}

} // namespace

void niNormalsSurface::releaseData(int mask)
{
    releaseNormals(mask);
    niSurface::releaseData(mask);
}

void niNormalsSurface::releaseNormals(int mask)
{
    if (mask & VERTEX_NORMALS)
        release(m_vertexNormals);
    if (mask & TRIANGLE_NORMALS)
        release(m_triangleNormals);
    if (mask & TRIANGLE_AREAS)
        release(m_triangleAreas);
    if (mask & TRIANGLE_CENTRES)
        release(m_triangleCentres);
    if (mask & CORNER_ANGLES)
        release(m_cornerAngles);
    if (mask & EDGE_LENGTHS)
        release(m_edgeLengths);
}

template <typename Builder> void niNormalsSurface::build(int bits, Builder builder)
{
    try {
        builder();
    } catch (...) {
        releaseNormals(bits);
        throw;
    }
}

int niNormalsSurface::updateNormals(int mask, int stale)
{
    if (isEmpty())
        return 0;
    const auto due = [&](int bit, bool missing) { return (mask & bit) && ((stale & bit) || missing); };
    int rebuilt = 0;
    const bool vertexNormals = due(VERTEX_NORMALS, m_vertexNormals.empty());
    const bool triangleNormals = due(TRIANGLE_NORMALS, m_triangleNormals.empty());
    const bool areas = due(TRIANGLE_AREAS, m_triangleAreas.empty());
    if (vertexNormals || triangleNormals || areas) {
        const int bits = (vertexNormals ? VERTEX_NORMALS : 0) | (triangleNormals ? TRIANGLE_NORMALS : 0) |
                         (areas ? TRIANGLE_AREAS : 0);
        build(bits, [&] { buildNormalsAndAreas(vertexNormals, triangleNormals, areas); });
        rebuilt |= VERTEX_NORMALS | TRIANGLE_NORMALS | TRIANGLE_AREAS;
    }
    if (due(TRIANGLE_CENTRES, m_triangleCentres.empty())) {
        build(TRIANGLE_CENTRES, [&] { buildCentres(); });
        rebuilt |= TRIANGLE_CENTRES;
    }
    if (due(CORNER_ANGLES, m_cornerAngles.empty())) {
        build(CORNER_ANGLES | EDGE_LENGTHS, [&] { buildCornerAngles(); });
        rebuilt |= CORNER_ANGLES | EDGE_LENGTHS;
    }
    if (!(rebuilt & EDGE_LENGTHS) && due(EDGE_LENGTHS, m_edgeLengths.empty())) {
        build(EDGE_LENGTHS, [&] { buildEdgeLengths(); });
        rebuilt |= EDGE_LENGTHS;
    }
    return rebuilt;
}

void niNormalsSurface::buildNormalsAndAreas(bool vertexNormals, bool triangleNormals, bool areas)
{
    const auto& verts = vertices();
    const auto& tris = triangles();
    const std::size_t triangleCount = tris.size();
    if (vertexNormals) {
        m_vertexNormals.assign(verts.size(), niPoint3<float>());
        m_fitNormals = 0;
    }
    if (triangleNormals)
        m_triangleNormals.resize(triangleCount);
    if (areas)
        m_triangleAreas.resize(triangleCount);
    niPoint3<float>* accumulated = m_vertexNormals.data();
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const niPoint3<int>& tri = tris[t];
        const Corners c = cornersOf(verts, tri);
        niPoint3<float> n = cross(c.p1 - c.p0, c.p2 - c.p0);
        const double len = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
        if (areas)
            m_triangleAreas[t] = static_cast<float>(0.5 * len);
        if (len > kLengthEpsilon) {
            n.x = static_cast<float>(n.x / len);
            n.y = static_cast<float>(n.y / len);
            n.z = static_cast<float>(n.z / len);
        }
        if (triangleNormals)
            m_triangleNormals[t] = n;
        if (vertexNormals) {
            accumulated[tri.x] += n;
            accumulated[tri.y] += n;
            accumulated[tri.z] += n;
        }
    }
    if (vertexNormals)
        for (auto& n : m_vertexNormals)
            normalize(n);
}

void niNormalsSurface::buildCentres()
{
    const auto& verts = vertices();
    const auto& tris = triangles();
    m_triangleCentres.resize(tris.size());
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const Corners c = cornersOf(verts, tris[t]);
        m_triangleCentres[t] = (c.p2 + (c.p1 + c.p0)) * 0.33333334f;
    }
}

void niNormalsSurface::buildCornerAngles()
{
    const auto& verts = vertices();
    const auto& tris = triangles();
    m_cornerAngles.resize(tris.size());
    m_edgeLengths.resize(tris.size());
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const Corners c = cornersOf(verts, tris[t]);
        const niPoint3<float> e0 = c.p1 - c.p0, e1 = c.p2 - c.p1, e2 = c.p0 - c.p2;
        const float l0 = length(e0), l1 = length(e1), l2 = length(e2);
        m_edgeLengths[t] = {l0, l1, l2};
        if (l0 == 0.0f || l1 == 0.0f || l2 == 0.0f) {
            m_cornerAngles[t] = {0.0f, 0.0f, 0.0f};
            continue;
        }
        m_cornerAngles[t] = {cornerAngle(dot(e0, -e2), l0 * l2), cornerAngle(dot(-e0, e1), l1 * l0),
                             cornerAngle(dot(e2, -e1), l2 * l1)};
    }
}

void niNormalsSurface::buildEdgeLengths()
{
    const auto& verts = vertices();
    const auto& tris = triangles();
    m_edgeLengths.resize(tris.size());
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const Corners c = cornersOf(verts, tris[t]);
        m_edgeLengths[t] = {doubleLength(c.p1 - c.p0), doubleLength(c.p2 - c.p1), doubleLength(c.p0 - c.p2)};
    }
}

void niNormalsSurface::translateCentres(const niPoint3<float>& offset)
{
    for (auto& centre : m_triangleCentres)
        centre += offset;
}

} // namespace niTypes
