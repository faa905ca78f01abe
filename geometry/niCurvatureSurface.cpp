/*
 * Builds curvature arrays from the adjacency and normal layers. Mean curvature comes from dihedral
 * angles across edges; Gaussian curvature comes from angle deficits spread over incident
 * triangles; principal curvatures are the roots built from both. A quadratic fit can instead fill
 * both mean and Gaussian arrays and replace the vertex normals. Each builder runs through build,
 * so an exception frees the arrays of its bits.
 */
#include "geometry/niCurvatureSurface.h"

#include "geometry/niAngle.h"
#include "geometry/niBuildOrRelease.h"
#include "geometry/niCheckedIndex.h"
#include "geometry/niCurvatureFit.h"
#include "geometry/niHugePages.h"
#include "geometry/niRelease.h"
#include "geometry/niVertexNeighbourhood.h"

#include <algorithm>
#include <cmath>

namespace niTypes {

namespace {

constexpr float kTwoPi = 6.2831855f;
// Double precision, so pi minus the two stored angles is formed in double before the result is
// rounded back to float.
constexpr double kPi = 3.141592653589793;
constexpr float kOneThird = 0.33333334f;

} // namespace

void niCurvatureSurface::releaseData(int mask)
{
    releaseCurvature(mask);
    releaseAdjacency(mask);
    releaseNormals(mask);
    niSurface::releaseData(mask);
}

void niCurvatureSurface::releaseCurvature(int mask)
{
    if (mask & MEAN_CURVATURE)
        release(m_meanCurvature);
    if (mask & GAUSS_CURVATURE) {
        release(m_vertexGaussCurvature);
        release(m_gaussCurvature);
    }
    if (mask & PRINCIPAL_CURVATURES) {
        release(m_firstPrincipal);
        release(m_secondPrincipal);
    }
}

template <typename Builder> void niCurvatureSurface::build(int bits, Builder builder)
{
    // On any throw, every array of bits is freed and the exception rethrown, leaving emptiness as
    // the only sign of "not built".
    buildOrRelease(builder, [&] { releaseCurvature(bits); });
}

void niCurvatureSurface::smooth(std::vector<float>& values, int passes) const
{
    const auto& neighbours = triangleNeighbours();
    const auto& areas = triangleAreas();
    // Neighbour indices and areas must be in the same triangle order as values.
    requireSize(neighbours.size(), values.size());
    requireSize(areas.size(), values.size());
    std::vector<float> next(values.size());
    // Each pass reads values and writes next, then swaps. Every triangle therefore sees only the
    // previous pass's values. A passes value of zero or less leaves values unchanged.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t t = 0; t < values.size(); ++t) {
            float weighted = areas[t] * values[t];
            float weight = areas[t];
            for (int k = 0; k < 3; ++k) {
                const int a = neighbours[t][k];
                // -1 marks an open edge, which adds nothing. For example, a value of 4 with one
                // neighbour of equal area holding 2 becomes (4a + 2a) / 2a = 3.
                if (a == -1)
                    continue;
                // checkedAt on areas also validates a for values, since both have equal size.
                weighted += checkedAt(areas, a) * values[a];
                weight += areas[a];
            }
            next[t] = weighted / weight;
        }
        values.swap(next);
    }
}

void niCurvatureSurface::buildMeanCurvature()
{
    build(MEAN_CURVATURE, [&] {
        const std::size_t triangleCount = triangles().size();
        const auto& neighbours = triangleNeighbours();
        const auto& normals = triangleNormals();
        const auto& centres = triangleCentres();
        const auto& lengths = edgeLengths();
        const auto& areas = triangleAreas();
        for (const std::size_t size :
             {neighbours.size(), normals.size(), centres.size(), lengths.size(), areas.size()})
            requireSize(size, triangleCount);
        resizeHugePages(m_meanCurvature, triangleCount);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const int a = neighbours[t][k];
                if (a == -1)
                    continue;
                // Dihedral angle between the face normals; the clamp keeps rounding from pushing
                // the cosine outside [-1, 1].
                const float theta =
                    angleFromCosine(std::clamp(dot(normals[t], checkedAt(normals, a)), -1.0f, 1.0f));
                // A neighbour whose centre lies on the normal's side makes the edge contribute
                // with negative sign.
                const bool frontSide = dot(normals[t], checkedAt(centres, a) - centres[t]) > 0.0f;
                sum += lengths[t][k] * (frontSide ? -theta : theta);
            }
            // H = (1 / 2A) · sum of edge length times signed dihedral angle.
            m_meanCurvature[t] = (sum / areas[t]) * 0.5f;
        }
        smooth(m_meanCurvature, m_meanSmoothingPasses);
    });
}

void niCurvatureSurface::buildGaussCurvature()
{
    build(GAUSS_CURVATURE, [&] {
        const auto& tris = triangles();
        const std::size_t vertexCount = vertices().size();
        const auto& incidence = vertexTriangleOffsets();
        const auto& neighbourOffsets = vertexNeighbourOffsets();
        const auto& neighbours = vertexNeighbours();
        const auto& boundary = boundaryVertices();
        const auto& angles = cornerAngles();
        const auto& areas = triangleAreas();
        requireSize(incidence.size(), vertexCount + 1);
        requireSize(neighbourOffsets.size(), vertexCount + 1);
        requireSize(boundary.size(), vertexCount);
        requireSize(angles.size(), tris.size());
        requireSize(areas.size(), tris.size());

        auto& value = m_vertexGaussCurvature;
        // Each vertex starts at 2π and loses every incident corner angle, leaving its angle
        // deficit.
        assignHugePages(value, vertexCount, kTwoPi);
        for (std::size_t t = 0; t < tris.size(); ++t) {
            const niPoint3<int>& tri = tris[t];
            checkedAt(value, tri.x) -= angles[t].x;
            checkedAt(value, tri.y) -= angles[t].y;
            float& third = checkedAt(value, tri.z);
            // The third corner is π minus the other two, since a triangle's angles sum to π.
            third = static_cast<float>(third - (kPi - angles[t].x - angles[t].y));
        }
        for (std::size_t v = 0; v < vertexCount; ++v) {
            const int used = incidence[v + 1] - incidence[v];
            if (!boundary.test(v))
                value[v] = used > 0 ? value[v] / used : 0.0f;
        }
        // Boundary vertices copy the value of their first non-boundary neighbour, or 0 if there is
        // none. Only interior values are read, so the visiting order does not matter.
        for (std::size_t v = 0; v < vertexCount; ++v) {
            if (!boundary.test(v))
                continue;
            float inner = 0.0f;
            for (int k = neighbourOffsets[v]; k < neighbourOffsets[v + 1]; ++k) {
                const int n = checkedAt(neighbours, k);
                if (!boundary.test(n)) {
                    inner = value[n];
                    break;
                }
            }
            value[v] = inner;
        }
        resizeHugePages(m_gaussCurvature, tris.size());
        for (std::size_t t = 0; t < tris.size(); ++t) {
            const niPoint3<int>& tri = tris[t];
            // Sum of the three corner values divided by the triangle's area.
            m_gaussCurvature[t] = (value[tri.x] + value[tri.y] + value[tri.z]) / areas[t];
        }
        smooth(m_gaussCurvature, m_gaussSmoothingPasses);
    });
}

void niCurvatureSurface::buildPrincipalCurvatures()
{
    build(PRINCIPAL_CURVATURES, [&] {
        // The triangle count is taken from the mean array, so both inputs must match it.
        requireSize(m_gaussCurvature.size(), m_meanCurvature.size());
        const std::size_t triangleCount = m_meanCurvature.size();
        resizeHugePages(m_firstPrincipal, triangleCount);
        resizeHugePages(m_secondPrincipal, triangleCount);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            const float h = m_meanCurvature[t], k = m_gaussCurvature[t];
            // These are the roots of x^2 + h·x + k = 0. For example, h = 3 and k = 2 give b = 1,
            // then -2 and -1. A negative discriminant is clamped, so both roots become -h/2.
            // Because b >= 0, the first is never greater than the second.
            const float b = std::sqrt(std::max(h * h - 4.0f * k, 0.0f));
            m_firstPrincipal[t] = (-h - b) * 0.5f;
            m_secondPrincipal[t] = (b - h) * 0.5f;
        }
    });
}

void niCurvatureSurface::buildCurvatureFit()
{
    // The fit writes both the mean and the Gaussian arrays, so both bits are freed if it throws.
    build(MEAN_CURVATURE | GAUSS_CURVATURE, [&] {
        const auto& verts = vertices();
        const auto& tris = triangles();
        auto& normals = mutableVertexNormals();
        requireSize(normals.size(), verts.size());
        requireSize(vertexNeighbourOffsets().size(), verts.size() + 1);

        std::vector<float> vertexMean(verts.size());
        resizeHugePages(m_vertexGaussCurvature, verts.size());
        niVertexNeighbourhood neighbourhood(vertexNeighbourOffsets(), vertexNeighbours());
        std::vector<int> gathered;
        for (std::size_t g = 0; g < verts.size(); ++g) {
            neighbourhood.gather(static_cast<int>(g), m_fitRings - 1, gathered);
            niCurvatureFit fit;
            // A failed fit gives zero curvature and keeps the vertex's previous normal.
            if (!fitCurvature(verts, gathered, normals[g], m_fitRadius, fit)) {
                m_vertexGaussCurvature[g] = 0.0f;
                vertexMean[g] = 0.0f;
                continue;
            }
            m_vertexGaussCurvature[g] = fit.gauss;
            vertexMean[g] = fit.mean;
            // fitCurvature reads only normals[g], so replacing normals during the loop does not
            // affect later vertices.
            normalize(fit.normal);
            normals[g] = fit.normal;
        }
        resizeHugePages(m_gaussCurvature, tris.size());
        resizeHugePages(m_meanCurvature, tris.size());
        for (std::size_t t = 0; t < tris.size(); ++t) {
            const niPoint3<int>& tri = tris[t];
            const auto sumAt = [&](const std::vector<float>& values) {
                return checkedAt(values, tri.x) + checkedAt(values, tri.y) + checkedAt(values, tri.z);
            };
            // A triangle's value is the mean of its three corners' values.
            m_gaussCurvature[t] = sumAt(m_vertexGaussCurvature) * kOneThird;
            m_meanCurvature[t] = sumAt(vertexMean) * kOneThird;
        }
        setFitNormals();
    });
}

} // namespace niTypes
