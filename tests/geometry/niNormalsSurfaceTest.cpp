/*
 * Tests the derived arrays that niPolySurface builds in update: triangle areas, triangle and
 * vertex normals, edge lengths, corner angles, centres and mean curvature. Each test builds a mesh
 * with makeSurface or makeSphere and calls update with a mask of wanted data and a mask of stale
 * data. It then reads the arrays back. Degenerate triangles must give zeros rather than NaN. A
 * large scrambled grid checks that vertex normals summed by two threads match the single pass bit
 * for bit, and that they fail cleanly on a bad index.
 */
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace niTypes;

namespace {

// On a fresh surface, update must return exactly this mask when it is requested.
constexpr int kAllNormals = niSurface::NORMALS_BITS;

// A bumpy grid of an odd number of vertices whose triangles come in a scrambled order, so that
// many triangles join vertices of both halves of the vertex array; it ends with a degenerate
// triangle and one with a repeated corner. Large enough for the vertex normals to be summed by
// two threads.
niPolySurface scrambledGrid()
{
    // 181 × 201 gives 36381 vertices, an odd count. The cells give 180 × 200 × 2 = 72000
    // triangles, above the 65536 that a later test asserts.
    constexpr int kColumns = 181, kRows = 201;
    std::vector<niPoint3<float>> vertices;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            vertices.push_back({c * 0.37f, r * 0.41f, std::sin(c * 0.3f) * std::cos(r * 0.7f)});
    std::vector<niPoint3<int>> triangles;
    for (int r = 0; r + 1 < kRows; ++r) {
        for (int c = 0; c + 1 < kColumns; ++c) {
            const int v = r * kColumns + c;
            // Each cell gives two triangles that share the diagonal from v+1 to v+kColumns.
            triangles.push_back({v, v + 1, v + kColumns});
            triangles.push_back({v + 1, v + kColumns + 1, v + kColumns});
        }
    }
    // Swapping each triangle with the one at i*7919 modulo the count shuffles them
    // deterministically. Triangles that sit next to each other in the array then touch distant
    // rows.
    for (std::size_t i = 0; i < triangles.size(); ++i)
        std::swap(triangles[i], triangles[(i * 7919) % triangles.size()]);
    // One triangle uses a single vertex three times. The next repeats vertex 5 and joins it to the
    // last vertex, so it spans both ends of the array.
    triangles.push_back({0, 0, 0});
    triangles.push_back({5, int(vertices.size()) - 1, 5});
    return makeSurface(vertices, triangles);
}

bool sameBits(const std::vector<niPoint3<float>>& a, const std::vector<niPoint3<float>>& b)
{
    // Compares raw bytes, so even the last rounding bit and the sign of zero must agree; plain
    // float equality would not catch those.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

} // namespace

TEST(niNormalsSurface, RightTriangle)
{
    niPolySurface surface = makeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    EXPECT_EQ(surface.update(kAllNormals, 0), kAllNormals);
    EXPECT_FLOAT_EQ(surface.triangleAreas()[0], 0.5f);
    EXPECT_EQ(surface.triangleNormals()[0], niPoint3<float>(0, 0, 1));
    EXPECT_EQ(surface.vertexNormals()[1], niPoint3<float>(0, 0, 1));
    // For corners (0,0,0), (1,0,0), (0,1,0) the lengths are expected as 1, √2 and 1, that is edges
    // 0-1, 1-2 and 2-0.
    const niPoint3<float> lengths = surface.edgeLengths()[0];
    EXPECT_FLOAT_EQ(lengths.x, 1.0f);
    EXPECT_FLOAT_EQ(lengths.y, std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(lengths.z, 1.0f);
    // The right angle is at corner 0, and the two other corners are π/4 each.
    const niPoint3<float> angles = surface.cornerAngles()[0];
    EXPECT_NEAR(angles.x, M_PI / 2, 1e-4);
    EXPECT_NEAR(angles.y, M_PI / 4, 1e-4);
    EXPECT_NEAR(angles.z, M_PI / 4, 1e-4);
    EXPECT_NEAR(surface.triangleCentres()[0].x, 1.0f / 3.0f, 1e-7);
}

TEST(niNormalsSurface, TriangleWithTwoEqualVertices)
{
    // Two equal corners give zero area. The normal, the angles and the vertex normal must then
    // come out as zeros, not NaN.
    niPolySurface surface = makeSurface({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {{0, 1, 2}});
    surface.update(kAllNormals, 0);
    EXPECT_EQ(surface.triangleAreas()[0], 0.0f);
    EXPECT_EQ(surface.triangleNormals()[0], niPoint3<float>(0, 0, 0));
    EXPECT_EQ(surface.cornerAngles()[0], niPoint3<float>(0, 0, 0));
    EXPECT_EQ(surface.vertexNormals()[0], niPoint3<float>(0, 0, 0));
}

TEST(niNormalsSurface, NeedleTriangleHasNoNaNAngle)
{
    // A height of 1e-7 puts the angle at vertex 2 near π and the cosines near ±1. Rounding there
    // could push a cosine outside the arc-cosine domain.
    niPolySurface surface = makeSurface({{0, 0, 0}, {1, 0, 0}, {0.5f, 1e-7f, 0}}, {{0, 1, 2}});
    surface.update(niSurface::CORNER_ANGLES, 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(std::isnan(surface.cornerAngles()[0][k])) << k;
}

TEST(niNormalsSurface, FlatSquareSharesOneNormal)
{
    niPolySurface surface = makeSurface({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}});
    surface.update(kAllNormals | niSurface::MEAN_CURVATURE, 0);
    for (const auto& n : surface.triangleNormals())
        EXPECT_EQ(n, niPoint3<float>(0, 0, 1));
    for (const auto& n : surface.vertexNormals())
        EXPECT_EQ(n, niPoint3<float>(0, 0, 1));
    // The arc-cosine approximation gives 0.00035 rather than 0 for parallel normals.
    for (const float h : surface.meanCurvature())
        EXPECT_NEAR(h, 0.0f, 1e-3f);
}

TEST(niNormalsSurface, VertexNormalsAreUnweightedMeansOfTriangleNormals)
{
    // A floor triangle (normal +z) and a wall triangle (normal +y) meeting at edge 0-1.
    niPolySurface surface = makeSurface({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 5}}, {{0, 1, 2}, {1, 0, 3}});
    surface.update(niSurface::VERTEX_NORMALS, 0);
    // Vertex 0 lies on one floor triangle and one wall triangle. The normalised mean of (0,0,1)
    // and (0,1,0) is (0, r, r) with r = 1/√2. Vertex 3 lies on the wall alone.
    const float r = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(surface.vertexNormals()[0].y, r, 1e-6);
    EXPECT_NEAR(surface.vertexNormals()[0].z, r, 1e-6);
    EXPECT_EQ(surface.vertexNormals()[3], niPoint3<float>(0, 1, 0));
}

TEST(niNormalsSurface, StaleRebuildEqualsFreshBuild)
{
    niPolySurface surface = makeSphere(2, 1.0f);
    surface.update(niSurface::VERTEX_NORMALS, 0);
    const auto fresh = surface.vertexNormals();
    // Marking vertex normals stale forces a rebuild, and the rebuild must match the first build
    // exactly.
    surface.update(niSurface::VERTEX_NORMALS, niSurface::VERTEX_NORMALS);
    EXPECT_EQ(surface.vertexNormals(), fresh);
}

TEST(niNormalsSurface, EdgeLengthsAloneUseDoublePrecisionRoot)
{
    // A 3-4-5 triangle: edge 0-1 is 5, edge 1-2 is 3 and edge 2-0 is 4, and the floats must match
    // exactly.
    niPolySurface surface = makeSurface({{0, 0, 0}, {3, 4, 0}, {0, 4, 0}}, {{0, 1, 2}});
    EXPECT_EQ(surface.update(niSurface::EDGE_LENGTHS, 0), niSurface::EDGE_LENGTHS);
    EXPECT_EQ(surface.edgeLengths()[0], niPoint3<float>(5, 3, 4));
    // Asking for edge lengths alone must not build corner angles.
    EXPECT_TRUE(surface.cornerAngles().empty());
}

TEST(niNormalsSurface, VertexNormalsAloneHaveTheBitsOfTheFullPass)
{
    // Vertex normals alone are summed by two threads; with triangle normals and areas they come
    // from the single pass. Both must give the same floats.
    niPolySurface alone = scrambledGrid();
    niPolySurface full = scrambledGrid();
    // This size is what makes update take the two-thread path.
    ASSERT_GE(alone.triangles().size(), 65536u);
    alone.update(niSurface::VERTEX_NORMALS, 0);
    full.update(niSurface::VERTEX_NORMALS | niSurface::TRIANGLE_NORMALS | niSurface::TRIANGLE_AREAS, 0);
    EXPECT_TRUE(sameBits(alone.vertexNormals(), full.vertexNormals()));
}

TEST(niNormalsSurface, VertexNormalsAloneFailOnACornerOutsideTheVertices)
{
    // A negative corner and one far past the vertex count must both throw std::out_of_range.
    // Neither may leave partial vertex normals behind.
    for (const int corner : {-1, 1 << 30}) {
        niPolySurface grid = scrambledGrid();
        std::vector<niPoint3<int>> triangles = grid.triangles();
        // Corrupts one triangle in the middle of the shuffled list.
        triangles[triangles.size() / 2] = {corner, corner, corner};
        niPolySurface surface = makeSurface(grid.vertices(), triangles);
        EXPECT_THROW(surface.update(niSurface::VERTEX_NORMALS, 0), std::out_of_range) << corner;
        EXPECT_TRUE(surface.vertexNormals().empty()) << corner;
    }
}
