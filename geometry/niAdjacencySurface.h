#pragma once

#include "geometry/niBitSet.h"
#include "geometry/niSurface.h"

#include <vector>

namespace niTypes {

// The layer of a surface that answers neighbourhood questions: the triangles of each vertex,
// the neighbours of each vertex, the triangle across each edge and the open border. Lists are
// offset arrays plus one flat index list: the entries of vertex v are list[offsets[v]] up to
// list[offsets[v + 1]] (exclusive). An empty offsets array or a bit set of size 0 is "not built".
class niAdjacencySurface : public virtual niSurface
{
  public:
    // Frees the adjacency arrays named by mask (ADJACENCY_BITS), the base data with BASE.
    void releaseData(int mask) override;

    // VERTEX_TRIANGLES: the triangles using each vertex, in decreasing triangle order.
    const std::vector<int>& vertexTriangleOffsets() const { return m_vertexTriangleOffsets; }
    const std::vector<int>& vertexTriangles() const { return m_vertexTriangles; }
    // VERTEX_NEIGHBOURS: the vertices around each vertex.
    const std::vector<int>& vertexNeighbourOffsets() const { return m_vertexNeighbourOffsets; }
    const std::vector<int>& vertexNeighbours() const { return m_vertexNeighbours; }
    // TRIANGLE_NEIGHBOURS: entry k is the triangle across edge k (corner k to corner k + 1), or -1.
    const std::vector<niPoint3<int>>& triangleNeighbours() const { return m_triangleNeighbours; }
    // BOUNDARY_VERTICES: vertices on an open edge.
    const niBitSet& boundaryVertices() const { return m_boundaryVertices; }
    // BOUNDARY_TRIANGLES: triangles with a boundary vertex.
    const niBitSet& boundaryTriangles() const { return m_boundaryTriangles; }

  protected:
    // Builds the arrays of mask that are missing or named by stale, their prerequisites first
    // (also when missing or stale), and returns the bits rebuilt.
    int updateAdjacency(int mask, int stale);

    // Frees the arrays of the adjacency bits in mask.
    void releaseAdjacency(int mask);

  private:
    bool isBuilt(int bit) const;
    // Builds one array; on failure frees it again, so a partly built array is never taken as built.
    void build(int bit);
    void buildOne(int bit);
    void buildVertexTriangles();
    void buildTriangleNeighbours();
    void buildVertexNeighbours();
    void buildBoundaryVertices();
    void buildBoundaryTriangles();

    // Throws std::out_of_range unless v indexes the vertex array.
    int checkedVertex(int v) const;
    // Throws std::out_of_range unless the incidence lists were built for the present mesh size.
    void requireIncidence() const;
    // The corner (0..2) of triangle t at which vertex v sits.
    int cornerOf(int t, int v) const;

    std::vector<int> m_vertexTriangleOffsets;
    std::vector<int> m_vertexTriangles;
    std::vector<int> m_vertexNeighbourOffsets;
    std::vector<int> m_vertexNeighbours;
    std::vector<niPoint3<int>> m_triangleNeighbours;
    niBitSet m_boundaryVertices;
    niBitSet m_boundaryTriangles;
};

} // namespace niTypes
