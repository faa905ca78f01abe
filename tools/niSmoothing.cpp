/*
 * Carries out one smoothing-brush step on a surface's arrays and then updates the normals it
 * affects. smoothVertices reads the vertex-neighbour lists and boundary bits and writes only the
 * listed positions. recomputeVertexNormals then reads the vertex-triangle incidence to rebuild the
 * normals of the listed vertices and of their triangles, holding the normal arrays through a
 * NormalsLease while it writes.
 */
#include "tools/niSmoothing.h"

#include "geometry/niCheckedIndex.h"

#include <cstddef>

using niTypes::checkedAt;
using niTypes::niPoint3;

namespace niControls {

namespace {

// The unit normal comes from the cross product of the two edges leaving corner x, so its direction
// follows the corner order.
niPoint3<float> unitNormal(const std::vector<niPoint3<float>>& vertices, const niPoint3<int>& triangle)
{
    const niPoint3<float>& a = checkedAt(vertices, triangle.x);
    niPoint3<float> n =
        niTypes::cross(checkedAt(vertices, triangle.y) - a, checkedAt(vertices, triangle.z) - a);
    niTypes::normalize(n);
    return n;
}

// Holds a surface's normal arrays for writing: the surface hands them out only by exchange, so
// they are taken on construction and given back on destruction (each exchange swaps two vector
// headers), also when an index check throws in between.
struct NormalsLease
{
    explicit NormalsLease(niTypes::niPolySurface& owner) : surface(owner)
    {
        // After this swap the lease holds the surface's arrays and the surface holds the lease's
        // empty vectors, until the destructor swaps them back.
        surface.swapNormals(vertex, triangle);
    }
    ~NormalsLease() { surface.swapNormals(vertex, triangle); }
    NormalsLease(const NormalsLease&) = delete;
    NormalsLease& operator=(const NormalsLease&) = delete;

    niTypes::niPolySurface& surface;
    std::vector<niPoint3<float>> vertex;
    std::vector<niPoint3<float>> triangle;
};

} // namespace

bool smoothVertices(niTypes::niPolySurface& surface, const std::vector<int>& listed)
{
    std::vector<niPoint3<float>>& vertices = surface.vertices();
    const std::vector<int>& offsets = surface.vertexNeighbourOffsets();
    const std::vector<int>& neighbours = surface.vertexNeighbours();
    const niTypes::niBitSet& boundary = surface.boundaryVertices();
    // The offsets hold one start per vertex plus a final end, so vertex v's neighbours run from
    // offsets[v] up to offsets[v+1].
    if (vertices.empty() || offsets.size() != vertices.size() + 1 || boundary.size() != vertices.size())
        return false;
    // Every new position comes from the old ones, so the order of the list does not matter.
    std::vector<niPoint3<float>> moved(listed.size());
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const int v = listed[k];
        // checkedAt tests v against the vertices before v indexes offsets, and the unchecked write
        // in the second loop relies on this.
        const niPoint3<float>& p = checkedAt(vertices, v);
        const int first = offsets[static_cast<std::size_t>(v)];
        const int count = offsets[static_cast<std::size_t>(v) + 1] - first;
        if (count <= 0 || boundary.test(v)) {
            moved[k] = p;
            continue;
        }
        niPoint3<float> sum(0.0f, 0.0f, 0.0f);
        for (int i = first; i < first + count; ++i)
            sum += checkedAt(vertices, checkedAt(neighbours, i));
        const float half = static_cast<float>(count) / 2.0f;
        // (p·half + sum) / (3·half) = p/3 + 2/3 of the mean. With p at the origin and 4 neighbours
        // summing to (4,0,0), half is 2 and the result is (0.667,0,0), two thirds of the way to
        // the mean (1,0,0).
        moved[k] = (p * half + sum) * (1.0f / (3.0f * half));
    }
    // Writing only after every new position is computed keeps a vertex from using a neighbour's
    // new position, and a vertex listed twice gets the same value both times.
    for (std::size_t k = 0; k < listed.size(); ++k)
        vertices[static_cast<std::size_t>(listed[k])] = moved[k];
    return true;
}

void recomputeVertexNormals(niTypes::niPolySurface& surface, const std::vector<int>& listed)
{
    const std::vector<niPoint3<float>>& vertices = surface.vertices();
    const std::vector<niPoint3<int>>& triangles = surface.triangles();
    if (vertices.empty() || triangles.empty() || surface.vertexNormals().size() != vertices.size())
        return;
    const std::vector<int>& offsets = surface.vertexTriangleOffsets();
    const std::vector<int>& incident = surface.vertexTriangles();
    if (offsets.size() != vertices.size() + 1)
        return;
    NormalsLease normals(surface);
    // Triangle normals are refreshed only when there is one per triangle; otherwise only the
    // vertex normals are written.
    const bool triangleNormalsBuilt = normals.triangle.size() == triangles.size();
    for (const int v : listed) {
        // The offset checks above have shown that v indexes the vertices.
        normals.vertex[static_cast<std::size_t>(v)] = recomputedVertexNormal(surface, vertices, v);
        for (int i = checkedAt(offsets, v); triangleNormalsBuilt && i < checkedAt(offsets, v + 1); ++i) {
            const int t = checkedAt(incident, i);
            normals.triangle[static_cast<std::size_t>(t)] = unitNormal(vertices, checkedAt(triangles, t));
        }
    }
}

niPoint3<float> recomputedVertexNormal(const niTypes::niPolySurface& surface,
                                       const std::vector<niPoint3<float>>& positions, int v)
{
    const std::vector<int>& offsets = surface.vertexTriangleOffsets();
    const std::vector<int>& incident = surface.vertexTriangles();
    niPoint3<float> sum(0.0f, 0.0f, 0.0f);
    // Each incident triangle counts once whatever its area, and its normal is computed from
    // positions, not from the surface's own vertices.
    for (int i = checkedAt(offsets, v); i < checkedAt(offsets, v + 1); ++i)
        sum += unitNormal(positions, checkedAt(surface.triangles(), checkedAt(incident, i)));
    niTypes::normalize(sum);
    return sum;
}

} // namespace niControls
