#pragma once

#include "geometry/niAdjacencySurface.h"
#include "geometry/niNormalsSurface.h"

#include <vector>

namespace niTypes {

// The layer of a surface that holds curvature estimates: a per-triangle mean curvature from
// dihedral angles, a Gaussian curvature from angle deficits (per vertex and per triangle), the
// principal curvatures derived from both, and a local quadratic fit that yields mean and
// Gaussian curvature and refines the vertex normals.
class niCurvatureSurface : public niAdjacencySurface, public niNormalsSurface
{
  public:
    // Frees the arrays named by mask (curvature, adjacency and normals bits), the base data with BASE.
    void releaseData(int mask) override;

    // MEAN_CURVATURE: per triangle.
    const std::vector<float>& meanCurvature() const { return m_meanCurvature; }
    // GAUSS_CURVATURE: per vertex and per triangle.
    const std::vector<float>& vertexGaussCurvature() const { return m_vertexGaussCurvature; }
    const std::vector<float>& gaussCurvature() const { return m_gaussCurvature; }
    // PRINCIPAL_CURVATURES: the first and the second principal curvature per triangle.
    const std::vector<float>& firstPrincipalCurvature() const { return m_firstPrincipal; }
    const std::vector<float>& secondPrincipalCurvature() const { return m_secondPrincipal; }

    int meanSmoothingPasses() const { return m_meanSmoothingPasses; }
    int gaussSmoothingPasses() const { return m_gaussSmoothingPasses; }
    // Gaussian weight radius of the curvature fit, model units.
    float fitRadius() const { return m_fitRadius; }
    // Neighbourhood size of the curvature fit, in rings of neighbours.
    int fitRings() const { return m_fitRings; }

  protected:
    // Frees the arrays of the curvature bits in mask.
    void releaseCurvature(int mask);

    bool hasMeanCurvature() const { return !m_meanCurvature.empty(); }
    bool hasGaussCurvature() const { return !m_gaussCurvature.empty(); }
    bool hasPrincipalCurvatures() const { return !m_firstPrincipal.empty() && !m_secondPrincipal.empty(); }

    // Needs triangle neighbours, triangle normals, centres, edge lengths and areas.
    void buildMeanCurvature();
    // Needs incidence, vertex neighbours, boundary vertices, areas and corner angles.
    void buildGaussCurvature();
    // Needs the mean and the Gaussian curvature.
    void buildPrincipalCurvatures();
    // Needs vertex neighbours and vertex normals; replaces the vertex normals by the fitted ones.
    void buildCurvatureFit();

  private:
    // Runs one builder; on failure frees the arrays of bits, so a partly built array is never
    // taken as built.
    template <typename Builder> void build(int bits, Builder builder);
    // Replaces each per-triangle value by the area-weighted mean over it and its edge neighbours.
    void smooth(std::vector<float>& values, int passes) const;

    std::vector<float> m_meanCurvature;
    std::vector<float> m_vertexGaussCurvature;
    std::vector<float> m_gaussCurvature;
    std::vector<float> m_firstPrincipal;
    std::vector<float> m_secondPrincipal;
    int m_meanSmoothingPasses = 0;
    int m_gaussSmoothingPasses = 0;
    float m_fitRadius = 4.0f;
    int m_fitRings = 4;
};

} // namespace niTypes
