/*
 * Tests how niPolySurface tracks its data: the bits update reports it rebuilt, the release of
 * named arrays, copying, translation and invalid indices. update takes a requested mask and a
 * stale mask and returns the mask of data it rebuilt, prerequisites included. The expected masks
 * are written as raw numbers. Every builder must throw std::out_of_range on a bad index, leave its
 * arrays empty, and work again once the mesh is mended.
 */
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace niTypes;

namespace {

// Two triangles forming the flat unit square, one open border.
niPolySurface makeSquare()
{
    return makeSurface({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
}

// One case: the mask requested from a fresh sphere and the mask update must return for it.
struct UpdateCase
{
    int requested;
    int expected;
};

class UpdateMask : public ::testing::TestWithParam<UpdateCase>
{
};

} // namespace

TEST_P(UpdateMask, FreshSurfaceReturnsRebuiltBits)
{
    niPolySurface surface = makeSphere(1, 1.0f);
    // Nothing is built yet and the stale mask is zero, so the result names every array built for
    // the request.
    EXPECT_EQ(surface.update(GetParam().requested, 0), GetParam().expected);
}

// Some requests, TRANSFORM among them, must return 0. In the last case an extra high bit beside
// VERTEX_TRIANGLES leaves the result the same as VERTEX_TRIANGLES alone.
INSTANTIATE_TEST_SUITE_P(
    niPolySurface, UpdateMask,
    ::testing::Values(
        UpdateCase{niSurface::VERTEX_NORMALS, 0x1C0000}, UpdateCase{niSurface::BOUNDARY_TRIANGLES, 0x3A},
        UpdateCase{niSurface::VERTEX_NEIGHBOURS, 0xE}, UpdateCase{niSurface::VERTEX_TRIANGLES, 0x2},
        UpdateCase{0x40016, 0x1C001E}, UpdateCase{niSurface::TRIANGLE_CENTRES, 0x200},
        UpdateCase{niSurface::CORNER_ANGLES, 0xC00}, UpdateCase{niSurface::EDGE_LENGTHS, 0x800},
        UpdateCase{niSurface::MEAN_CURVATURE, 0x1C1A0A}, UpdateCase{niSurface::GAUSS_CURVATURE, 0x1C2C1E},
        UpdateCase{niSurface::CURVATURE_FIT, 0x1CB00E}, UpdateCase{niSurface::PRINCIPAL_CURVATURES, 0x1C7E3E},
        UpdateCase{0x40 | 0x80, 0}, UpdateCase{niSurface::TRANSFORM, 0},
        UpdateCase{0x1000000 | niSurface::VERTEX_TRIANGLES, 0x2}));

TEST(niPolySurface, SecondUpdateRebuildsOnlyStaleBits)
{
    niPolySurface surface = makeSquare();
    // The first call builds vertex normals and what they need. Triangle normals still read as
    // empty afterwards.
    ASSERT_EQ(surface.update(niSurface::VERTEX_NORMALS, 0), 0x1C0000);
    EXPECT_TRUE(surface.triangleNormals().empty()) << "only the due array is built in the pass";
    // Everything requested is built and nothing is stale, so a repeat call returns 0.
    EXPECT_EQ(surface.update(niSurface::VERTEX_NORMALS, 0), 0);
    EXPECT_EQ(surface.update(niSurface::VERTEX_NORMALS, niSurface::VERTEX_NORMALS), 0x1C0000);
    EXPECT_EQ(surface.update(0x28, 0), 0x3A);
    EXPECT_EQ(surface.update(0x28, 0), 0);
    // Marking only a prerequisite stale does not rebuild triangle neighbours that are already
    // built.
    EXPECT_EQ(surface.update(niSurface::TRIANGLE_NEIGHBOURS, niSurface::VERTEX_TRIANGLES), 0)
        << "a stale prerequisite alone does not make built data due";
    // With this stale mask, update must return 0xA, the stale mask itself.
    EXPECT_EQ(surface.update(niSurface::TRIANGLE_NEIGHBOURS, 0xA), 0xA);
}

TEST(niPolySurface, EmptySurfaceBuildsNothing)
{
    niPolySurface surface;
    // An empty surface returns 0 even when every bit is both requested and stale.
    EXPECT_EQ(surface.update(0xFFFFFF, 0xFFFFFF), 0);
    EXPECT_TRUE(surface.vertexNormals().empty());
    EXPECT_TRUE(surface.vertexTriangleOffsets().empty());
}

TEST(niPolySurface, ReleaseDataFollowsTheBits)
{
    niPolySurface surface = makeSquare();
    surface.transform() = niMatrix4d::translation({1, 2, 3});
    surface.update(0x1C0E3E | niSurface::MEAN_CURVATURE, 0);

    // After TRANSFORM is released, element 3 of the translation still reads 1. The transform
    // returns to identity only once BASE is released, further down.
    surface.releaseData(niSurface::TRANSFORM);
    EXPECT_EQ(surface.transform()[3], 1.0);

    // Only the named arrays are emptied; vertex triangle offsets and triangle normals stay.
    surface.releaseData(niSurface::VERTEX_NEIGHBOURS | niSurface::TRIANGLE_AREAS | niSurface::MEAN_CURVATURE);
    EXPECT_TRUE(surface.vertexNeighbourOffsets().empty());
    EXPECT_TRUE(surface.vertexNeighbours().empty());
    EXPECT_TRUE(surface.triangleAreas().empty());
    EXPECT_TRUE(surface.meanCurvature().empty());
    EXPECT_FALSE(surface.vertexTriangleOffsets().empty());
    EXPECT_FALSE(surface.triangleNormals().empty());

    // BASE empties vertices and triangles and sets the transform back to a default-constructed
    // matrix.
    surface.releaseData(niSurface::BASE);
    EXPECT_TRUE(surface.vertices().empty());
    EXPECT_TRUE(surface.triangles().empty());
    EXPECT_EQ(surface.transform(), niMatrix4d());
    EXPECT_FALSE(surface.vertexTriangleOffsets().empty()) << "arrays not named are kept";

    // ALL_BITS clears the derived arrays that BASE left in place.
    surface.releaseData(niSurface::ALL_BITS);
    EXPECT_TRUE(surface.vertexTriangleOffsets().empty());
    EXPECT_TRUE(surface.boundaryVertices().empty());
    EXPECT_TRUE(surface.vertexNormals().empty());
}

TEST(niPolySurface, ReleaseThroughALayerPointer)
{
    niPolySurface surface = makeSquare();
    surface.update(niSurface::BOUNDARY_VERTICES | niSurface::VERTEX_NORMALS, 0);
    // releaseData called through a niSurface reference must empty the same arrays as a call on the
    // derived surface.
    niSurface& base = surface;
    base.releaseData(niSurface::BOUNDARY_VERTICES | niSurface::VERTEX_NORMALS);
    EXPECT_TRUE(surface.boundaryVertices().empty());
    EXPECT_TRUE(surface.vertexNormals().empty());
    EXPECT_FALSE(surface.vertexTriangleOffsets().empty());
}

TEST(niPolySurface, CopyKeepsRevisionAndEveryArray)
{
    niPolySurface source = makeSphere(1, 2.0f);
    // The copy must carry the incremented revision, 2.
    source.incrementRevision();
    source.update(niSurface::PRINCIPAL_CURVATURES | niSurface::VERTEX_NORMALS, 0);
    const niPolySurface copy = source;
    EXPECT_EQ(copy.getRevision(), 2);
    EXPECT_EQ(copy.vertices(), source.vertices());
    EXPECT_EQ(copy.vertexNeighbours(), source.vertexNeighbours());
    EXPECT_EQ(copy.boundaryTriangles(), source.boundaryTriangles());
    EXPECT_EQ(copy.firstPrincipalCurvature(), source.firstPrincipalCurvature());
    niPolySurface assigned;
    assigned = source;
    EXPECT_EQ(assigned.vertexNormals(), source.vertexNormals());
    EXPECT_EQ(assigned.getRevision(), 2);
    // Releasing the source must leave the assigned copy's arrays intact.
    source.releaseData(niSurface::ALL_BITS);
    EXPECT_FALSE(assigned.vertexNormals().empty()) << "the copy owns its arrays";
}

TEST(niPolySurface, TranslateMovesVerticesAndCentres)
{
    niPolySurface surface = makeSquare();
    surface.update(niSurface::TRIANGLE_CENTRES, 0);
    const auto centre = surface.triangleCentres()[0];
    // Translation moves the vertices and also the triangle centres already built, by the same
    // offset.
    surface.translate({1, 2, 3});
    EXPECT_EQ(surface.vertices()[2], niPoint3<float>(2, 3, 3));
    EXPECT_EQ(surface.triangleCentres()[0], centre + niPoint3<float>(1, 2, 3));
    EXPECT_EQ(surface.getRevision(), 1);
    // The unit square's centroid (0.5, 0.5, 0) plus (1, 2, 3). A default-constructed surface gives
    // the zero point.
    EXPECT_EQ(surface.centroid(), niPoint3<float>(1.5f, 2.5f, 3));
    EXPECT_EQ(niPolySurface().centroid(), niPoint3<float>());
}

TEST(niPolySurface, InvalidIndexStopsEveryBuilderAndLeavesTheSurfaceUsable)
{
    for (const int bits : {niSurface::VERTEX_TRIANGLES, niSurface::BOUNDARY_TRIANGLES,
                           niSurface::VERTEX_NORMALS, niSurface::TRIANGLE_CENTRES, niSurface::CORNER_ANGLES,
                           niSurface::EDGE_LENGTHS, niSurface::MEAN_CURVATURE, niSurface::GAUSS_CURVATURE,
                           niSurface::CURVATURE_FIT, niSurface::PRINCIPAL_CURVATURES}) {
        // The second triangle names vertex 3, one past the three vertices.
        niPolySurface surface = makeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
        try {
            surface.update(bits, 0);
            ADD_FAILURE() << "no exception for bits " << bits;
        } catch (const std::out_of_range& e) {
            // Every builder must report the same message text.
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
        EXPECT_TRUE(surface.vertexNormals().empty());
        EXPECT_TRUE(surface.vertexTriangleOffsets().empty());
        EXPECT_TRUE(surface.triangleCentres().empty());
        EXPECT_TRUE(surface.edgeLengths().empty());

        // Corner 1 turns the bad triangle into the valid (0, 2, 1).
        surface.triangles()[1].z = 1;
        EXPECT_NE(surface.update(bits, 0), 0) << "usable again once the index is mended, bits " << bits;
    }
}

TEST(niPolySurface, NegativeIndexIsOutOfRange)
{
    // A corner of -1 must fail as well.
    niPolySurface surface = makeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 2}});
    EXPECT_THROW(surface.update(niSurface::TRIANGLE_NEIGHBOURS, 0), std::out_of_range);
    EXPECT_THROW(surface.update(niSurface::TRIANGLE_AREAS, 0), std::out_of_range);
}

TEST(niPolySurface, ChangedMeshWithoutStaleBitsIsRejectedNotRead)
{
    niPolySurface surface = makeSquare();
    surface.update(niSurface::VERTEX_TRIANGLES, 0);
    // A vertex and a triangle are dropped without marking anything stale. update must throw rather
    // than use the old vertex triangles for the smaller mesh. Once VERTEX_TRIANGLES is marked
    // stale, the same request rebuilds and returns 0xA.
    surface.vertices().pop_back();
    surface.triangles().pop_back();
    EXPECT_THROW(surface.update(niSurface::TRIANGLE_NEIGHBOURS, 0), std::out_of_range);
    EXPECT_EQ(surface.update(niSurface::TRIANGLE_NEIGHBOURS, niSurface::VERTEX_TRIANGLES), 0xA);
}

// A vertex dropped after the boundary was built: the builders that read the boundary bits
// refuse the old set instead of reading it for the new mesh.
TEST(niPolySurface, BoundaryOfAnotherVertexCountIsRejectedNotRead)
{
    // Each case is a request and a stale mask. Both must meet a boundary that was built for five
    // vertices, after one vertex has been dropped.
    const struct
    {
        int requested;
        int stale;
    } cases[] = {
        {niSurface::BOUNDARY_TRIANGLES, 0},
        {niSurface::GAUSS_CURVATURE, niSurface::VERTEX_TRIANGLES | niSurface::VERTEX_NEIGHBOURS},
    };
    for (const auto& c : cases) {
        // Vertex 4 at (5,5,5) is in no triangle, so dropping it changes only the vertex count.
        niPolySurface surface =
            makeSurface({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}, {0, 2, 3}});
        surface.update(niSurface::BOUNDARY_VERTICES, 0);
        surface.vertices().pop_back();
        EXPECT_THROW(surface.update(c.requested, c.stale), std::out_of_range) << c.requested;
    }
}
