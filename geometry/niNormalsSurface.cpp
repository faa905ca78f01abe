#include "geometry/niNormalsSurface.h"

#include "geometry/niAngle.h"
#include "geometry/niBuildOrRelease.h"
#include "geometry/niCheckedIndex.h"
#include "geometry/niHugePages.h"
#include "geometry/niRelease.h"
#include "geometry/niSplitInTwo.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Hot loops that gain from wider vectors are compiled twice, for AVX2 and for the baseline
// processor; the loader picks the variant.
// ThreadSanitizer instruments the variant picker, which the loader runs before the sanitizer
// is set up, so a thread sanitizer build has one variant.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define NI_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define NI_VECTOR_CLONES
#endif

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

constexpr std::size_t kBlockSize = 256;
// A surface of at least this many triangles has its vertex normals summed by two threads.
constexpr std::size_t kSplitNormalsTriangles = 1 << 16;

// Cross products, areas and unit normals of up to kBlockSize triangles, one array per component.
struct TriangleBlock
{
    float x[kBlockSize], y[kBlockSize], z[kBlockSize], area[kBlockSize];

    void gatherCrossProducts(const std::vector<niPoint3<float>>& vertices, const niPoint3<int>* tris,
                             std::size_t count)
    {
        for (std::size_t k = 0; k < count; ++k) {
            const Corners c = cornersOf(vertices, tris[k]);
            const niPoint3<float> n = cross(c.p1 - c.p0, c.p2 - c.p0);
            x[k] = n.x;
            y[k] = n.y;
            z[k] = n.z;
        }
    }

    // Area = half the length of the cross product (in double); the cross product is divided by
    // its length unless that is within kLengthEpsilon of 0 (a degenerate triangle keeps it raw).
    void makeUnit(std::size_t count)
    {
        for (std::size_t k = 0; k < count; ++k) {
            const double nx = x[k], ny = y[k], nz = z[k];
            const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            area[k] = static_cast<float>(0.5 * len);
            const double scale = len > kLengthEpsilon ? 1.0 / len : 1.0;
            x[k] = static_cast<float>(nx * scale);
            y[k] = static_cast<float>(ny * scale);
            z[k] = static_cast<float>(nz * scale);
        }
    }

    void storeNormals(niPoint3<float>* out, std::size_t count) const
    {
        for (std::size_t k = 0; k < count; ++k)
            out[k] = {x[k], y[k], z[k]};
    }

    // Adds each triangle's unit normal to the normals of those of its corners in [first, last).
    void addToCornersIn(const niPoint3<int>* tris, std::size_t count, niPoint3<float>* normals, int first,
                        int last) const
    {
        for (std::size_t k = 0; k < count; ++k) {
            const niPoint3<float> n(x[k], y[k], z[k]);
            for (int corner : {tris[k].x, tris[k].y, tris[k].z}) {
                if (corner >= first && corner < last)
                    normals[corner] += n;
            }
        }
    }

    // Adds each triangle's unit normal to the normals of its three corners (checked by the gather).
    void addToCorners(const niPoint3<int>* tris, std::size_t count, niPoint3<float>* normals) const
    {
        for (std::size_t k = 0; k < count; ++k) {
            const niPoint3<float> n(x[k], y[k], z[k]);
            normals[tris[k].x] += n;
            normals[tris[k].y] += n;
            normals[tris[k].z] += n;
        }
    }
};

// Unit normals and areas of all triangles, stored where the pointers are not null, and the vertex
// normals (zero on entry) accumulated from them and normalised. Triangles go in blocks: the cross
// products are gathered first, so that the lengths (in double) and unit normals of a whole block
// come from one vectorised loop. Compiled for AVX2 as well, chosen when the processor has it.
NI_VECTOR_CLONES void normalsPass(const std::vector<niPoint3<float>>& vertices,
                                  const std::vector<niPoint3<int>>& triangles,
                                  std::vector<niPoint3<float>>* vertexNormals,
                                  niPoint3<float>* triangleNormals, float* areas)
{
    TriangleBlock block;
    for (std::size_t first = 0; first < triangles.size(); first += kBlockSize) {
        const std::size_t count = std::min(kBlockSize, triangles.size() - first);
        block.gatherCrossProducts(vertices, &triangles[first], count);
        block.makeUnit(count);
        if (areas)
            std::copy(block.area, block.area + count, areas + first);
        if (triangleNormals)
            block.storeNormals(triangleNormals + first, count);
        if (vertexNormals)
            block.addToCorners(&triangles[first], count, vertexNormals->data());
    }
    if (vertexNormals)
        for (auto& n : *vertexNormals)
            normalize(n);
}

// The vertex normals of the vertices in [first, last) (zero on entry), from the triangles with a
// corner among them, taken in triangle order: each sum has the terms of normalsPass in the same
// order, so the normals have the same bits. With checkAll, a triangle with a corner outside
// the vertex array is gathered as well, so that it fails as in normalsPass. Not compiled in
// clones: the call through a clone's dispatcher is taken not to throw, and the exception would
// end the program instead of reaching the thread's handler.
void vertexNormalsPart(const std::vector<niPoint3<float>>& vertices,
                       const std::vector<niPoint3<int>>& triangles, niPoint3<float>* normals, int first,
                       int last, bool checkAll)
{
    const long long vertexCount = static_cast<long long>(vertices.size());
    const auto takes = [&](const niPoint3<int>& tri) {
        for (int corner : {tri.x, tri.y, tri.z}) {
            if ((corner >= first && corner < last) || (checkAll && (corner < 0 || corner >= vertexCount)))
                return true;
        }
        return false;
    };
    TriangleBlock block;
    niPoint3<int> taken[kBlockSize];
    std::size_t count = 0;
    const auto flush = [&] {
        block.gatherCrossProducts(vertices, taken, count);
        block.makeUnit(count);
        block.addToCornersIn(taken, count, normals, first, last);
        count = 0;
    };
    for (const niPoint3<int>& tri : triangles) {
        if (!takes(tri))
            continue;
        taken[count++] = tri;
        if (count == kBlockSize)
            flush();
    }
    flush();
    for (int v = first; v < last; ++v)
        normalize(normals[v]);
}

// Vertex normals as normalsPass makes them, by two threads that each sum the normals of one half
// of the vertices. Kept out of line: the compiler takes calls to the cloned normalsPass not to
// throw, so the function that calls it (buildNormalsAndAreas) must have no exception handler of
// its own, such as the threads' here, or an invalid index would end the program.
[[gnu::noinline]] void splitVertexNormals(const std::vector<niPoint3<float>>& vertices,
                                          const std::vector<niPoint3<int>>& triangles,
                                          niPoint3<float>* normals)
{
    splitInTwo(vertices.size(), [&](std::size_t first, std::size_t last, int part) {
        vertexNormalsPart(vertices, triangles, normals, static_cast<int>(first), static_cast<int>(last),
                          part == 0);
    });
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
    buildOrRelease(builder, [&] { releaseNormals(bits); });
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
    const std::size_t triangleCount = triangles().size();
    if (vertexNormals) {
        assignHugePages(m_vertexNormals, vertices().size(), niPoint3<float>());
        m_fitNormals = 0;
    }
    if (triangleNormals)
        resizeHugePages(m_triangleNormals, triangleCount);
    if (areas)
        resizeHugePages(m_triangleAreas, triangleCount);
    // Vertex normals alone, as a view needs them for a newly opened surface, are summed by two
    // threads on a large surface whose vertex indices fit the threads' int ranges.
    if (vertexNormals && !triangleNormals && !areas && triangleCount >= kSplitNormalsTriangles &&
        vertices().size() <= static_cast<std::size_t>(INT_MAX)) {
        splitVertexNormals(vertices(), triangles(), m_vertexNormals.data());
        return;
    }
    normalsPass(vertices(), triangles(), vertexNormals ? &m_vertexNormals : nullptr,
                triangleNormals ? m_triangleNormals.data() : nullptr,
                areas ? m_triangleAreas.data() : nullptr);
}

void niNormalsSurface::buildCentres()
{
    const auto& verts = vertices();
    const auto& tris = triangles();
    resizeHugePages(m_triangleCentres, tris.size());
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const Corners c = cornersOf(verts, tris[t]);
        m_triangleCentres[t] = (c.p2 + (c.p1 + c.p0)) * 0.33333334f;
    }
}

void niNormalsSurface::buildCornerAngles()
{
    const auto& verts = vertices();
    const auto& tris = triangles();
    resizeHugePages(m_cornerAngles, tris.size());
    resizeHugePages(m_edgeLengths, tris.size());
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
    resizeHugePages(m_edgeLengths, tris.size());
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
