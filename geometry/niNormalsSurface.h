#pragma once

#include "geometry/niSurface.h"

#include <utility>
#include <vector>

namespace niTypes {

// The layer of a surface that holds normals and the per-triangle measures: vertex and triangle
// normals, areas, centres, corner angles and edge lengths. Empty arrays are "not built".
class niNormalsSurface : public virtual niSurface
{
  public:
    // Frees the arrays named by mask (NORMALS_BITS), the base data with BASE.
    void releaseData(int mask) override;

    // VERTEX_NORMALS: unit normal per vertex.
    const std::vector<niPoint3<float>>& vertexNormals() const { return m_vertexNormals; }
    // TRIANGLE_NORMALS: unit normal per triangle (the raw cross product for a degenerate one).
    const std::vector<niPoint3<float>>& triangleNormals() const { return m_triangleNormals; }
    // TRIANGLE_AREAS: area per triangle.
    const std::vector<float>& triangleAreas() const { return m_triangleAreas; }
    // TRIANGLE_CENTRES: centroid per triangle.
    const std::vector<niPoint3<float>>& triangleCentres() const { return m_triangleCentres; }
    // CORNER_ANGLES: per triangle the interior angle at corners 0, 1, 2 (radians).
    const std::vector<niPoint3<float>>& cornerAngles() const { return m_cornerAngles; }
    // EDGE_LENGTHS: per triangle the lengths of edges 0->1, 1->2, 2->0.
    const std::vector<niPoint3<float>>& edgeLengths() const { return m_edgeLengths; }
    // True when the vertex normals are those of the curvature fit.
    bool hasFitNormals() const { return m_fitNormals == 1; }
    // Takes vertex normals that a file carries, one per vertex; they count as built.
    void setVertexNormals(std::vector<niPoint3<float>> normals) { m_vertexNormals = std::move(normals); }
    // Exchanges the vertex and triangle normals with the given arrays (a writer's placed copies,
    // for instance); a second exchange puts them back.
    void swapNormals(std::vector<niPoint3<float>>& vertexNormals,
                     std::vector<niPoint3<float>>& triangleNormals)
    {
        m_vertexNormals.swap(vertexNormals);
        m_triangleNormals.swap(triangleNormals);
    }

  protected:
    // Builds the arrays of mask that are missing or named by stale and returns the bits
    // rebuilt. Vertex normals, triangle normals and areas come from one pass, reported as all three.
    int updateNormals(int mask, int stale);

    // Frees the arrays of the normals bits in mask.
    void releaseNormals(int mask);

    std::vector<niPoint3<float>>& mutableVertexNormals() { return m_vertexNormals; }
    void setFitNormals() { m_fitNormals = 1; }

    // Moves the triangle centres by offset, so that built centres follow a translated mesh.
    void translateCentres(const niPoint3<float>& offset);

  private:
    void buildNormalsAndAreas(bool vertexNormals, bool triangleNormals, bool areas);
    void buildCentres();
    void buildCornerAngles();
    void buildEdgeLengths();
    // Runs one builder; on failure frees the arrays of bits, so a partly built array is never
    // taken as built.
    template <typename Builder> void build(int bits, Builder builder);

    std::vector<niPoint3<float>> m_vertexNormals;
    std::vector<niPoint3<float>> m_triangleNormals;
    std::vector<float> m_triangleAreas;
    std::vector<niPoint3<float>> m_triangleCentres;
    std::vector<niPoint3<float>> m_cornerAngles;
    std::vector<niPoint3<float>> m_edgeLengths;
    int m_fitNormals = 0;
};

} // namespace niTypes
