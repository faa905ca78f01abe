/*
 * Tests smoothVertices and recomputeVertexNormals directly on small grids. smoothVertices needs
 * vertex neighbours and boundary bits. It moves each listed interior vertex using positions read
 * before the step, leaves boundary and isolated vertices where they are, and throws on a bad index
 * before writing anything. recomputeVertexNormals then refreshes only the listed vertices' normals
 * and those of the triangles around them. It leaves a surface without vertex normals as it is.
 */
#include "tools/niSmoothing.h"

#include "TestSurfaces.h"

#include <gtest/gtest.h>

#include <numeric>

using niControls::recomputeVertexNormals;
using niControls::smoothVertices;
using niTypes::niPoint3;
using niTypes::niPolySurface;
using niTypes::niSurface;

namespace {

// The data the smoothing step and the normal refresh read: normals, boundary bits, vertex
// neighbours and vertex triangles.
constexpr int kBrushData = niSurface::VERTEX_NORMALS | niSurface::BOUNDARY_VERTICES |
                           niSurface::VERTEX_NEIGHBOURS | niSurface::VERTEX_TRIANGLES;

// A 4 x 4 grid over [-2, 2]^2 with bumps on three interior vertices (two of them neighbours) and
// one vertex that no triangle uses, its neighbourhood data built.
std::shared_ptr<niPolySurface> bumpyGrid()
{
    // 4 cells over [-2, 2]^2 give 5 x 5 = 25 vertices, one unit apart, with index = row * 5 +
    // column.
    auto surface = makeGrid(4, 2.0f);
    // Vertex 6 is column 1, row 1; vertex 7 is its neighbour at column 2; vertex 18 is column 3,
    // row 3.
    surface->vertices()[6].z = 3.0f;
    surface->vertices()[7].z = -1.5f;
    surface->vertices()[18].z = 0.75f;
    // Vertex 12 is the centre, shifted sideways rather than lifted.
    surface->vertices()[12].x += 0.25f;
    // Vertex 25 is used by no triangle, so it has no neighbours.
    surface->vertices().emplace_back(5.0f, 5.0f, 5.0f);
    // The data is built after the edits, so it covers the extra vertex.
    surface->update(kBrushData);
    return surface;
}

std::vector<int> allVertices(const niPolySurface& surface)
{
    std::vector<int> all(surface.vertices().size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

} // namespace

TEST(SmoothingStep, InteriorVerticesMoveTwoThirdsTowardsTheirNeighboursMeanAndTheRestStays)
{
    auto surface = bumpyGrid();
    const std::vector<niPoint3<float>> before = surface->vertices();
    const std::vector<int> listed = allVertices(*surface);
    // Every index is listed, including the boundary vertices and vertex 25, to check which ones
    // stay.
    ASSERT_TRUE(smoothVertices(*surface, listed));

    const auto& offsets = surface->vertexNeighbourOffsets();
    const auto& neighbours = surface->vertexNeighbours();
    int moved = 0;
    for (const int v : listed) {
        const niPoint3<float>& now = surface->vertices()[v];
        const int count = offsets[v + 1] - offsets[v];
        if (surface->boundaryVertices().test(v) || count == 0) {
            // Boundary vertices and the vertex without neighbours keep every bit.
            EXPECT_EQ(now, before[v]) << "vertex " << v;
            continue;
        }
        // Every new position comes from the positions before the step, also where a neighbour
        // (6 and 7) moved in the same step.
        niPoint3<double> mean(0.0, 0.0, 0.0);
        for (int i = offsets[v]; i < offsets[v + 1]; ++i)
            for (int c = 0; c < 3; ++c)
                mean[c] += before[neighbours[i]][c] / count;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(now[c], before[v][c] / 3.0 + 2.0 * mean[c] / 3.0, 1e-6)
                << "vertex " << v << " axis " << c;
        moved += now != before[v];
    }
    EXPECT_GE(moved, 4);
    EXPECT_EQ(surface->vertices().back(), niPoint3<float>(5.0f, 5.0f, 5.0f));
}

TEST(SmoothingStep, WithoutNeighbourhoodDataNothingChanges)
{
    auto surface = makeGrid(2, 1.0f);
    surface->vertices()[4].z = 1.0f;
    const auto before = surface->vertices();
    // With no neighbour data the step returns false.
    EXPECT_FALSE(smoothVertices(*surface, {4}));
    surface->update(niSurface::VERTEX_NEIGHBOURS);
    EXPECT_FALSE(smoothVertices(*surface, {4})) << "boundary bits missing";
    EXPECT_EQ(surface->vertices(), before);
    surface->update(niSurface::BOUNDARY_VERTICES);
    // The 2-cell grid has 9 vertices, 0 to 8, so index 9 throws even though index 4 is valid.
    EXPECT_THROW(smoothVertices(*surface, {4, 9}), std::out_of_range);
    EXPECT_EQ(surface->vertices(), before) << "a bad index stops the step before any write";
}

TEST(SmoothingStep, OnlyTheListedNormalsAreRecomputedWithTheTrianglesAroundThem)
{
    auto surface = bumpyGrid();
    // Triangle normals are built so that the test can see which of them the refresh replaces.
    surface->update(niSurface::TRIANGLE_NORMALS);
    const std::vector<int> listed{6, 7, 12};
    ASSERT_TRUE(smoothVertices(*surface, listed));
    // These normals were taken after the step but before the refresh, so they still belong to the
    // old positions.
    const auto staleVertexNormals = surface->vertexNormals();
    const auto staleTriangleNormals = surface->triangleNormals();
    recomputeVertexNormals(*surface, listed);

    niPolySurface fresh = *surface;
    fresh.update(niSurface::VERTEX_NORMALS | niSurface::TRIANGLE_NORMALS,
                 niSurface::VERTEX_NORMALS | niSurface::TRIANGLE_NORMALS);
    for (std::size_t v = 0; v < surface->vertices().size(); ++v) {
        const bool isListed = std::find(listed.begin(), listed.end(), int(v)) != listed.end();
        const niPoint3<float>& expected = isListed ? fresh.vertexNormals()[v] : staleVertexNormals[v];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(surface->vertexNormals()[v][c], expected[c], 1e-6) << "vertex " << v;
    }
    EXPECT_NE(surface->vertexNormals()[6], staleVertexNormals[6]);
    // Triangles of listed vertices follow; the others keep what they had.
    const auto& offsets = surface->vertexTriangleOffsets();
    std::vector<bool> touched(surface->triangles().size(), false);
    for (const int v : listed)
        for (int i = offsets[v]; i < offsets[v + 1]; ++i)
            touched[surface->vertexTriangles()[i]] = true;
    for (std::size_t t = 0; t < touched.size(); ++t) {
        const niPoint3<float>& expected = touched[t] ? fresh.triangleNormals()[t] : staleTriangleNormals[t];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(surface->triangleNormals()[t][c], expected[c], 1e-6) << "triangle " << t;
    }
}

TEST(SmoothingStep, NormalsAreLeftAloneWhenTheSurfaceHasNone)
{
    auto surface = makeGrid(2, 1.0f);
    surface->update(niSurface::VERTEX_TRIANGLES);
    // The surface has vertex triangles but no vertex normals, and the refresh leaves it without
    // any.
    recomputeVertexNormals(*surface, {4});
    EXPECT_TRUE(surface->vertexNormals().empty());
}
