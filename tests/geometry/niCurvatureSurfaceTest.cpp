/*
 * Checks the curvature a surface computes on request: defaults of the smoothing and fit settings,
 * signs and the Gauss-Bonnet total on a sphere, boundary vertices copying an inner value, and a
 * fit whose curvatures and normals match a sphere's radius. It also checks which requests the fit
 * reports as done, how rebuilding or releasing vertex normals makes it due again, and that flat or
 * singular inputs give zero.
 */
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace niTypes;

TEST(niCurvatureSurface, DefaultParameters)
{
    const niPolySurface surface;
    EXPECT_EQ(surface.meanSmoothingPasses(), 0);
    EXPECT_EQ(surface.gaussSmoothingPasses(), 0);
    EXPECT_EQ(surface.fitRadius(), 4.0f);
    EXPECT_EQ(surface.fitRings(), 4);
}

TEST(niCurvatureSurface, SphereHasPositiveGaussAndOneSignedMean)
{
    niPolySurface sphere = makeSphere(3, 2.0f);
    // Three passes give 20 * 4^3 = 1280 triangles, each with one Gauss and one mean value.
    sphere.update(niSurface::PRINCIPAL_CURVATURES, 0);
    const std::size_t triangleCount = sphere.triangles().size();
    ASSERT_EQ(sphere.gaussCurvature().size(), triangleCount);
    ASSERT_EQ(sphere.meanCurvature().size(), triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        EXPECT_GT(sphere.gaussCurvature()[t], 0.0f) << t;
        EXPECT_GT(sphere.meanCurvature()[t], 0.0f) << t;
        // The two principal curvatures are stored in order, the first no greater than the second.
        EXPECT_LE(sphere.firstPrincipalCurvature()[t], sphere.secondPrincipalCurvature()[t]);
    }
    // Each vertex holds its angle deficit shared among its triangles; the deficits add up to
    // 4 pi over the closed surface (Gauss-Bonnet).
    const auto& offsets = sphere.vertexTriangleOffsets();
    double total = 0.0;
    for (std::size_t v = 0; v < sphere.vertices().size(); ++v)
        total += double(sphere.vertexGaussCurvature()[v]) * (offsets[v + 1] - offsets[v]);
    EXPECT_NEAR(total, 4 * M_PI, 1e-2);
}

TEST(niCurvatureSurface, BoundaryVertexTakesItsInnerNeighboursValue)
{
    // A fan around vertex 0, lifted at the rim: vertex 0 is the only inner vertex.
    std::vector<niPoint3<float>> vertices{{0, 0, 0}};
    std::vector<niPoint3<int>> triangles;
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        vertices.push_back({float(std::cos(a)), float(std::sin(a)), 0.3f});
        triangles.push_back({0, 1 + i, 1 + (i + 1) % 6});
    }
    niPolySurface surface = makeSurface(vertices, triangles);
    // Only Gauss curvature is requested, on a fan whose six rim vertices are all on the boundary.
    surface.update(niSurface::GAUSS_CURVATURE, 0);
    const auto& k = surface.vertexGaussCurvature();
    EXPECT_GT(k[0], 0.0f);
    for (int v = 1; v <= 6; ++v)
        EXPECT_EQ(k[v], k[0]);
}

TEST(niCurvatureSurface, FitOnSphereMatchesItsRadius)
{
    const float radius = 10.0f;
    // Four passes give 5120 triangles and 2562 vertices; the steps of 97 and 53 sample them
    // evenly.
    niPolySurface sphere = makeSphere(4, radius);
    // The first call returns a fixed mask of the work it did; the last call returns 0, as nothing
    // is due any more.
    EXPECT_EQ(sphere.update(niSurface::CURVATURE_FIT, 0), 0x1CB00E);
    EXPECT_TRUE(sphere.hasFitNormals());
    for (std::size_t t = 0; t < sphere.triangles().size(); t += 97) {
        // For radius 10 the Gauss curvature is 1 / 100 = 0.01 and the mean 0.1 in size; only the
        // mean's size is checked, not its sign.
        EXPECT_NEAR(sphere.gaussCurvature()[t], 1.0f / (radius * radius), 2e-3f) << t;
        EXPECT_NEAR(std::fabs(sphere.meanCurvature()[t]), 1.0f / radius, 5e-3f) << t;
    }
    for (std::size_t v = 0; v < sphere.vertices().size(); v += 53) {
        niPoint3<float> outward = sphere.vertices()[v];
        normalize(outward);
        // Fitted normals point along the radius, in either direction, so only the size of the dot
        // product is checked.
        EXPECT_NEAR(std::fabs(dot(sphere.vertexNormals()[v], outward)), 1.0f, 1e-4f) << v;
    }
    EXPECT_EQ(sphere.update(niSurface::CURVATURE_FIT, 0), 0);
}

TEST(niCurvatureSurface, RebuildingVertexNormalsMakesTheFitDueAgain)
{
    niPolySurface sphere = makeSphere(2, 3.0f);
    sphere.update(niSurface::CURVATURE_FIT, 0);
    // Rebuilding the vertex normals drops the fitted normals, so the next fit request does work
    // again.
    sphere.update(niSurface::VERTEX_NORMALS, niSurface::VERTEX_NORMALS);
    EXPECT_FALSE(sphere.hasFitNormals());
    EXPECT_EQ(sphere.update(niSurface::CURVATURE_FIT, 0), niSurface::CURVATURE_FIT | 0x3000);
    sphere.releaseData(niSurface::VERTEX_NORMALS);
    // Once the normals are released, the fit request also rebuilds VERTEX_NORMALS first and then
    // fits them again.
    EXPECT_NE(sphere.update(niSurface::CURVATURE_FIT, 0) & niSurface::VERTEX_NORMALS, 0);
    EXPECT_TRUE(sphere.hasFitNormals());
}

TEST(niCurvatureSurface, FlatPatchFitsZeroAndSingularFitGivesZero)
{
    // A flat 5x5 grid: the fit finds no curvature; a lone triangle's fit is singular.
    std::vector<niPoint3<float>> vertices;
    std::vector<niPoint3<int>> triangles;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            vertices.push_back({float(x), float(y), 0});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int i = 5 * y + x;
            // Each grid cell is split along its diagonal i to i + 6, giving 4 * 4 * 2 = 32
            // triangles.
            triangles.push_back({i, i + 1, i + 6});
            triangles.push_back({i, i + 6, i + 5});
        }
    niPolySurface grid = makeSurface(vertices, triangles);
    grid.update(niSurface::CURVATURE_FIT, 0);
    for (const float k : grid.gaussCurvature())
        EXPECT_NEAR(k, 0.0f, 1e-5f);
    for (const float h : grid.meanCurvature())
        EXPECT_NEAR(h, 0.0f, 1e-5f);

    niPolySurface lone = makeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    lone.update(niSurface::CURVATURE_FIT, 0);
    EXPECT_EQ(lone.gaussCurvature(), std::vector<float>{0.0f});
    // The lone triangle runs counter-clockwise seen from +z, so its normal (0, 0, 1) stays when
    // the fit fails.
    EXPECT_EQ(lone.vertexNormals()[0], niPoint3<float>(0, 0, 1)) << "a failed fit keeps the normal";
}
