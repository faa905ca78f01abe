/*
 * Builds and frees the adjacency arrays of a triangle surface. updateAdjacency finds the arrays
 * that are missing or stale and builds them in dependency order: vertex-triangle incidence first,
 * triangle neighbours from it, vertex neighbours and boundary vertices from both, and boundary
 * triangles last, from boundary vertices. The require checks make a build throw when an array it
 * reads does not match the present vertex or triangle count.
 */
#include "geometry/niAdjacencySurface.h"

#include "geometry/niBuildOrRelease.h"
#include "geometry/niCheckedIndex.h"
#include "geometry/niHugePages.h"
#include "geometry/niRelease.h"

namespace niTypes {

namespace {

// Turns per-vertex counts into running sums (offsets[v] = entries of vertices 0..v) and makes
// the last offset the total; filling then decrements offsets[v] to the start of v's range.
void accumulate(std::vector<int>& offsets)
{
    // Example with 3 vertices and counts [2,1,3,0]: the loop gives [2,3,6,0] and the spare last
    // slot becomes 6. Filling then puts vertex 0 at slots 1 and 0, vertex 1 at 2 and vertex 2 at
    // 5, 4 and 3, which leaves [0,2,3,6]. With no vertices offsets[0] becomes 0.
    const std::size_t vertexCount = offsets.size() - 1;
    for (std::size_t v = 1; v < vertexCount; ++v)
        offsets[v] += offsets[v - 1];
    offsets[vertexCount] = vertexCount > 0 ? offsets[vertexCount - 1] : 0;
}

} // namespace

void niAdjacencySurface::releaseData(int mask)
{
    releaseAdjacency(mask);
    niSurface::releaseData(mask);
}

void niAdjacencySurface::releaseAdjacency(int mask)
{
    if (mask & VERTEX_TRIANGLES) {
        release(m_vertexTriangleOffsets);
        release(m_vertexTriangles);
    }
    if (mask & VERTEX_NEIGHBOURS) {
        release(m_vertexNeighbourOffsets);
        release(m_vertexNeighbours);
    }
    if (mask & TRIANGLE_NEIGHBOURS)
        release(m_triangleNeighbours);
    if (mask & BOUNDARY_VERTICES)
        m_boundaryVertices.release();
    if (mask & BOUNDARY_TRIANGLES)
        m_boundaryTriangles.release();
}

bool niAdjacencySurface::isBuilt(int bit) const
{
    switch (bit) {
    case VERTEX_TRIANGLES:
        return !m_vertexTriangleOffsets.empty();
    case VERTEX_NEIGHBOURS:
        return !m_vertexNeighbourOffsets.empty();
    case TRIANGLE_NEIGHBOURS:
        return !m_triangleNeighbours.empty();
    case BOUNDARY_VERTICES:
        return !m_boundaryVertices.empty();
    default:
        // Covers BOUNDARY_TRIANGLES and any other bit value.
        return !m_boundaryTriangles.empty();
    }
}

int niAdjacencySurface::updateAdjacency(int mask, int stale)
{
    // Nothing is built for an empty surface, and 0 is returned.
    if (isEmpty())
        return 0;
    int rebuilt = 0;
    const auto due = [&](int bit) { return (stale & bit) || !isBuilt(bit); };
    const auto rebuild = [&](int bit) {
        build(bit);
        rebuilt |= bit;
        // Clearing the stale bit makes later ensure calls in this update skip an array that was
        // just rebuilt.
        stale &= ~bit;
    };
    const auto ensure = [&](int bit) {
        if (due(bit))
            rebuild(bit);
    };
    // The blocks go from the most dependent array down, so each array is built at most once per
    // call. With mask BOUNDARY_TRIANGLES | VERTEX_TRIANGLES and stale VERTEX_TRIANGLES, vertex
    // triangles are rebuilt inside this block, and the last block no longer finds them due.
    if ((mask & BOUNDARY_TRIANGLES) && due(BOUNDARY_TRIANGLES)) {
        ensure(VERTEX_TRIANGLES);
        ensure(TRIANGLE_NEIGHBOURS);
        ensure(BOUNDARY_VERTICES);
        rebuild(BOUNDARY_TRIANGLES);
    }
    if ((mask & BOUNDARY_VERTICES) && due(BOUNDARY_VERTICES)) {
        ensure(VERTEX_TRIANGLES);
        ensure(TRIANGLE_NEIGHBOURS);
        rebuild(BOUNDARY_VERTICES);
    }
    if ((mask & VERTEX_NEIGHBOURS) && due(VERTEX_NEIGHBOURS)) {
        ensure(VERTEX_TRIANGLES);
        ensure(TRIANGLE_NEIGHBOURS);
        rebuild(VERTEX_NEIGHBOURS);
    }
    if ((mask & TRIANGLE_NEIGHBOURS) && due(TRIANGLE_NEIGHBOURS)) {
        ensure(VERTEX_TRIANGLES);
        rebuild(TRIANGLE_NEIGHBOURS);
    }
    if ((mask & VERTEX_TRIANGLES) && due(VERTEX_TRIANGLES))
        rebuild(VERTEX_TRIANGLES);
    return rebuilt;
}

void niAdjacencySurface::build(int bit)
{
    buildOrRelease([&] { buildOne(bit); }, [&] { releaseAdjacency(bit); });
}

void niAdjacencySurface::buildOne(int bit)
{
    switch (bit) {
    case VERTEX_TRIANGLES:
        return buildVertexTriangles();
    case TRIANGLE_NEIGHBOURS:
        return buildTriangleNeighbours();
    case VERTEX_NEIGHBOURS:
        return buildVertexNeighbours();
    case BOUNDARY_VERTICES:
        return buildBoundaryVertices();
    default:
        return buildBoundaryTriangles();
    }
}

int niAdjacencySurface::checkedVertex(int v) const
{
    if (v < 0 || static_cast<std::size_t>(v) >= vertices().size())
        throwInvalidSubscript();
    return v;
}

void niAdjacencySurface::requireIncidence() const
{
    // The offsets hold one entry per vertex plus the total, and the flat list holds three entries
    // per triangle plus one spare.
    requireSize(m_vertexTriangleOffsets.size(), vertices().size() + 1);
    requireSize(m_vertexTriangles.size(), 3 * triangles().size() + 1);
}

int niAdjacencySurface::cornerOf(int t, int v) const
{
    const niPoint3<int>& tri = triangles()[t];
    // Assumes v is a corner of t: any v not at x or y reads as corner 2.
    return tri.x == v ? 0 : tri.y == v ? 1 : 2;
}

void niAdjacencySurface::buildVertexTriangles()
{
    const auto& tris = triangles();
    const int triangleCount = static_cast<int>(tris.size());
    assignHugePages(m_vertexTriangleOffsets, vertices().size() + 1, 0);
    assignHugePages(m_vertexTriangles, 3 * tris.size() + 1, 0);
    // The first pass counts triangles per vertex and checks every index, so a bad index throws
    // before any list entry is written.
    for (const auto& tri : tris)
        for (int k = 0; k < 3; ++k)
            ++m_vertexTriangleOffsets[checkedVertex(tri[k])];
    accumulate(m_vertexTriangleOffsets);
    // Filling by increasing t while decrementing offsets leaves each vertex's triangles in
    // decreasing order: a vertex of triangles 0, 4 and 7 lists 7, 4, 0. A triangle that repeats a
    // vertex appears twice in that vertex's list.
    for (int t = 0; t < triangleCount; ++t)
        for (int k = 0; k < 3; ++k)
            m_vertexTriangles[--m_vertexTriangleOffsets[tris[t][k]]] = t;
}

void niAdjacencySurface::buildTriangleNeighbours()
{
    const auto& tris = triangles();
    const auto& offsets = m_vertexTriangleOffsets;
    requireIncidence();
    assignHugePages(m_triangleNeighbours, tris.size(), niPoint3<int>(-1, -1, -1));
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const niPoint3<int>& tri = tris[t];
        for (int k = 0; k < 3; ++k) {
            const int a = checkedVertex(tri[k]);
            // A consistently oriented neighbour runs the edge as b to a, and it must contain a, so
            // only a's incidence list is searched.
            const int b = tri[(k + 1) % 3];
            int found = -1;
            int matches = 0;
            for (int i = offsets[a]; i < offsets[a + 1]; ++i) {
                const int u = m_vertexTriangles[i];
                const niPoint3<int>& other = tris[u];
                if ((other.x == b && other.y == a) || (other.y == b && other.z == a) ||
                    (other.z == b && other.x == a)) {
                    found = u;
                    ++matches;
                }
            }
            // An edge with no opposite match, or with two or more (a non-manifold edge), is stored
            // as open (-1).
            m_triangleNeighbours[t][k] = matches == 1 ? found : -1;
        }
    }
}

void niAdjacencySurface::buildVertexNeighbours()
{
    const auto& tris = triangles();
    const int vertexCount = static_cast<int>(vertices().size());
    const auto& incidence = m_vertexTriangleOffsets;
    auto& offsets = m_vertexNeighbourOffsets;
    requireIncidence();
    requireSize(m_triangleNeighbours.size(), tris.size());
    assignHugePages(offsets, vertexCount + 1, 0);
    for (int v = 0; v < vertexCount; ++v)
        for (int i = incidence[v]; i < incidence[v + 1]; ++i) {
            const int t = m_vertexTriangles[i];
            const int c = cornerOf(t, v);
            // Each triangle at v adds its next corner; where the edge from the previous corner
            // into v is open, it adds the previous corner too, because no other triangle would add
            // it.
            offsets[v] += m_triangleNeighbours[t][(c + 2) % 3] == -1 ? 2 : 1;
        }
    accumulate(offsets);
    assignHugePages(m_vertexNeighbours, offsets[vertexCount] + 1, 0);
    for (int v = 0; v < vertexCount; ++v)
        for (int i = incidence[v]; i < incidence[v + 1]; ++i) {
            const int t = m_vertexTriangles[i];
            const int c = cornerOf(t, v);
            // In the fan (v,a,b), (v,b,c) with edge c to v open, the first triangle adds a, the
            // second b and c, so v's neighbours are a, b and c.
            m_vertexNeighbours[--offsets[v]] = tris[t][(c + 1) % 3];
            if (m_triangleNeighbours[t][(c + 2) % 3] == -1)
                m_vertexNeighbours[--offsets[v]] = tris[t][(c + 2) % 3];
        }
}

void niAdjacencySurface::buildBoundaryVertices()
{
    const auto& tris = triangles();
    const int vertexCount = static_cast<int>(vertices().size());
    const auto& offsets = m_vertexTriangleOffsets;
    requireIncidence();
    requireSize(m_triangleNeighbours.size(), tris.size());
    m_boundaryVertices.assign(vertexCount);
    for (int v = 0; v < vertexCount; ++v) {
        // v is a boundary vertex as soon as one incident triangle has an open edge ending at v.
        for (int i = offsets[v]; i < offsets[v + 1]; ++i) {
            const int t = m_vertexTriangles[i];
            const niPoint3<int>& tri = tris[t];
            const niPoint3<int>& across = m_triangleNeighbours[t];
            // Edge x joins corners x and y, edge y joins y and z, and edge z joins z and x.
            const bool open = (across.x == -1 && (tri.x == v || tri.y == v)) ||
                              (across.y == -1 && (tri.y == v || tri.z == v)) ||
                              (across.z == -1 && (tri.z == v || tri.x == v));
            if (open) {
                m_boundaryVertices.set(v);
                break;
            }
        }
    }
}

void niAdjacencySurface::buildBoundaryTriangles()
{
    const auto& tris = triangles();
    // Only the boundary vertices are read; test throws for a triangle index outside the vertex
    // range.
    requireSize(m_boundaryVertices.size(), vertices().size());
    m_boundaryTriangles.assign(tris.size());
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const niPoint3<int>& tri = tris[t];
        if (m_boundaryVertices.test(tri.x) || m_boundaryVertices.test(tri.y) ||
            m_boundaryVertices.test(tri.z))
            m_boundaryTriangles.set(static_cast<long long>(t));
    }
}

} // namespace niTypes
