#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"
#include "geometry/niRevisionCounter.h"

#include <vector>

namespace niTypes {

// The base data of a triangle mesh: vertices, triangles (three vertex indices, counter-clockwise
// seen from the front) and the model transform. The layers of niPolySurface inherit it
// virtually, so a surface holds one copy of it that every layer reads.
class niSurface : public niRevisionCounter
{
  public:
    // Flag bits naming the base data and every derived array.
    enum : int
    {
        BASE = 0x1,
        VERTEX_TRIANGLES = 0x2,
        VERTEX_NEIGHBOURS = 0x4,
        TRIANGLE_NEIGHBOURS = 0x8,
        BOUNDARY_VERTICES = 0x10,
        BOUNDARY_TRIANGLES = 0x20,
        TRIANGLE_CENTRES = 0x200,
        CORNER_ANGLES = 0x400,
        EDGE_LENGTHS = 0x800,
        MEAN_CURVATURE = 0x1000,
        GAUSS_CURVATURE = 0x2000,
        PRINCIPAL_CURVATURES = 0x4000,
        CURVATURE_FIT = 0x8000,
        TEXTURES = 0x10000,
        TRANSFORM = 0x20000,
        VERTEX_NORMALS = 0x40000,
        TRIANGLE_NORMALS = 0x80000,
        TRIANGLE_AREAS = 0x100000,
    };
    // Bit groups of the layers (0x40 and 0x80 are reserved adjacency bits that nothing builds).
    enum : int
    {
        ADJACENCY_BITS = 0xFE,
        NORMALS_BITS = 0x1C0E00,
        CURVATURE_BITS = 0x7000,
        ALL_BITS = 0xFFFFFFF,
    };

    niSurface() = default;
    niSurface(const niSurface&) = default;
    niSurface& operator=(const niSurface&) = default;
    virtual ~niSurface() = default;

    // Frees the data named by mask; this layer owns only BASE (vertices, triangles, transform).
    virtual void releaseData(int mask);

    std::vector<niPoint3<float>>& vertices() { return m_vertices; }
    const std::vector<niPoint3<float>>& vertices() const { return m_vertices; }
    std::vector<niPoint3<int>>& triangles() { return m_triangles; }
    const std::vector<niPoint3<int>>& triangles() const { return m_triangles; }
    niMatrix4d& transform() { return m_transform; }
    const niMatrix4d& transform() const { return m_transform; }

    // True when there are neither vertices nor triangles: no derived data can be built.
    bool isEmpty() const { return m_vertices.empty() && m_triangles.empty(); }

  protected:
    // Empties vertices and triangles and resets the transform to the identity.
    void releaseBase();

  private:
    std::vector<niPoint3<float>> m_vertices;
    std::vector<niPoint3<int>> m_triangles;
    niMatrix4d m_transform;
};

} // namespace niTypes
