/*
 * Tests removeHiddenElements, which takes a surface, a per-vertex mask it may rewrite and a
 * per-triangle mask, and returns whether it removed anything. Kept triangles stay in order with
 * their corners renumbered. Vertices that no kept triangle uses are dropped and cleared in the
 * vertex mask, the revision goes up, and vertex normals and vertex triangle offsets are rebuilt.
 * Texture coordinates and material lists follow the surviving vertices and triangles. The triangle
 * table and the untextured list are updated to match.
 */
#include "geometry/niRemoveHidden.h"
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace niTypes;

namespace {

using Triangles = std::vector<niPoint3<int>>;
using Mask = std::vector<unsigned char>;

// A strip of four triangles over six vertices, two per row:
//   4 - 5
//   | \ |     t2 (2, 3, 4), t3 (3, 5, 4)
//   2 - 3
//   | \ |     t0 (0, 1, 2), t1 (1, 3, 2)
//   0 - 1
niPolySurface makeStrip()
{
    return makeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}},
                       {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}});
}

// One case: the input masks, the y of each kept vertex, the kept triangles after renumbering, and
// the vertex mask expected after the call.
struct StripCase
{
    const char* name;
    Mask vertices;
    Mask triangles;
    std::vector<float> keptY; // y of the kept vertices, in order (x alternates 0, 1 from the first)
    Triangles kept;
    Mask vertexMaskAfter;
};

class RemoveFromStrip : public testing::TestWithParam<StripCase>
{
};

} // namespace

TEST_P(RemoveFromStrip, KeepsOrderRenumbersCornersAndDropsUnusedVertices)
{
    const StripCase& c = GetParam();
    niPolySurface strip = makeStrip();
    // A copy, because the call rewrites the vertex mask.
    Mask vertexMask = c.vertices;
    ASSERT_TRUE(removeHiddenElements(strip, vertexMask, c.triangles));

    EXPECT_EQ(strip.triangles(), c.kept);
    ASSERT_EQ(strip.vertices().size(), c.keptY.size());
    for (std::size_t i = 0; i < c.keptY.size(); ++i)
        EXPECT_EQ(strip.vertices()[i].y, c.keptY[i]) << i;
    EXPECT_EQ(vertexMask, c.vertexMaskAfter);
    // The fresh strip is at revision 1, and one removal makes it 2.
    EXPECT_EQ(strip.getRevision(), 2);
    // The derived data the view needs at once is there again, for the new vertices.
    EXPECT_EQ(strip.vertexNormals().size(), strip.vertices().size());
    // The offsets array holds one more entry than there are vertices.
    EXPECT_EQ(strip.vertexTriangleOffsets().size(), strip.vertices().size() + 1);
}

// In FirstTriangle, vertices 1 to 5 become 0 to 4, so t1 (1,3,2) turns into (0,2,1). In
// HiddenVertex, hiding vertex 3 takes t1, t2 and t3, which leaves t0 and vertices 0 to 2. Each
// case's name doubles as its test name.
INSTANTIATE_TEST_SUITE_P(
    Masks, RemoveFromStrip,
    testing::Values(
        // Vertex 5 belongs to t3 alone; 3 and 4 are shared with a kept triangle and stay.
        StripCase{"LastTriangle",
                  {1, 1, 1, 1, 1, 1},
                  {1, 1, 1, 0},
                  {0, 0, 1, 1, 2},
                  {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}},
                  {1, 1, 1, 1, 1, 0}},
        // Removing vertex 0 shifts every index down by one.
        StripCase{"FirstTriangle",
                  {1, 1, 1, 1, 1, 1},
                  {0, 1, 1, 1},
                  {0, 1, 1, 2, 2},
                  {{0, 2, 1}, {1, 2, 3}, {2, 4, 3}},
                  {0, 1, 1, 1, 1, 1}},
        // A hidden vertex takes every triangle it is a corner of, and the vertices left unused.
        StripCase{
            "HiddenVertex", {1, 1, 1, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 1}, {{0, 1, 2}}, {1, 1, 1, 0, 0, 0}}),
    [](const testing::TestParamInfo<StripCase>& test) { return test.param.name; });

TEST(RemoveHidden, NothingHiddenOrNoTrianglesLeavesTheSurfaceAndItsRevision)
{
    niPolySurface strip = makeStrip();
    Mask all(6, 1);
    // With every element kept the call returns false and the revision stays at 1.
    EXPECT_FALSE(removeHiddenElements(strip, all, Mask(4, 1)));
    EXPECT_EQ(strip.vertices().size(), 6u);
    EXPECT_EQ(strip.getRevision(), 1);

    // A point cloud has no triangle to use its vertices: it is kept whole.
    niPolySurface cloud = makeSurface({{0, 0, 0}, {1, 0, 0}}, {});
    Mask cloudMask{1, 0};
    // Vertex 1 is hidden, yet the call still returns false and the revision stays at 1.
    EXPECT_FALSE(removeHiddenElements(cloud, cloudMask, {}));
    EXPECT_EQ(cloud.vertices().size(), 2u);
    EXPECT_EQ(cloud.getRevision(), 1);

    Mask shortMask(5, 1);
    // A vertex mask shorter than the vertex count throws std::invalid_argument.
    EXPECT_THROW(removeHiddenElements(strip, shortMask, Mask(4, 1)), std::invalid_argument);
}

TEST(RemoveHidden, RemovingEveryTriangleEmptiesTheSurface)
{
    niPolySurface strip = makeStrip();
    Mask vertexMask(6, 1);
    // With every triangle hidden, no vertex is used any more.
    ASSERT_TRUE(removeHiddenElements(strip, vertexMask, Mask(4, 0)));
    EXPECT_TRUE(strip.vertices().empty());
    EXPECT_TRUE(strip.triangles().empty());
    EXPECT_EQ(strip.getRevision(), 2);
}

TEST(RemoveHidden, PerVertexTextureCoordinatesFollowTheirVertices)
{
    niPolySurface strip = makeStrip();
    auto image = std::make_shared<niImage<unsigned char>>(2, 2, 3, 6);
    strip.wholeTexture().image = image;
    for (int v = 0; v < 6; ++v)
        strip.wholeTexture().coordinates.push_back({float(v), -float(v)});
    Mask vertexMask(6, 1);
    // Removing t0 drops only vertex 0, since vertices 1 and 2 are still in t1. The coordinates of
    // vertices 1 to 5 remain, in order.
    ASSERT_TRUE(removeHiddenElements(strip, vertexMask, {0, 1, 1, 1}));

    const std::vector<niPoint2<float>> expected{{1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}};
    EXPECT_EQ(strip.wholeTexture().coordinates, expected);
    // The surface keeps the same shared image pointer.
    EXPECT_EQ(strip.wholeTexture().image, image);
}

TEST(RemoveHidden, MaterialsKeepTheirSurvivingTrianglesAndOnlyTheCoordinatesStillUsed)
{
    niPolySurface strip = makeStrip();
    auto image = std::make_shared<niImage<unsigned char>>(2, 2, 3, 6);
    // Material 0: t0 and t2, each with its own three coordinates 0-2 and 3-5.
    niTextureMaterial& first = strip.addMaterial();
    first.triangles = {0, 2};
    first.indices = {{0, 1, 2}, {3, 4, 5}};
    for (int c = 0; c < 6; ++c)
        first.coordinates.push_back({float(c), 0});
    first.image = image;
    // Material 1: t3 and t1 (listed out of order), sharing coordinate 1.
    niTextureMaterial& second = strip.addMaterial();
    second.triangles = {3, 1};
    second.indices = {{0, 1, 2}, {1, 3, 4}};
    for (int c = 0; c < 5; ++c)
        second.coordinates.push_back({0, float(c)});
    // Both tables are rebuilt after the materials are edited by hand.
    strip.rebuildTriangleTable();
    strip.rebuildUntexturedTriangles();

    Mask vertexMask(6, 1);
    // t0 goes (so does vertex 0): t1 -> 0, t2 -> 1, t3 -> 2.
    ASSERT_TRUE(removeHiddenElements(strip, vertexMask, {0, 1, 1, 1}));

    const niTextureMaterial& a = strip.materials()[0];
    // t2 becomes triangle 1. t0's coordinates 0-2 go, and t2's coordinates 3-5 are renumbered 0-2.
    EXPECT_EQ(a.triangles, std::vector<int>({1}));
    EXPECT_EQ(a.indices, Triangles({{0, 1, 2}}));
    EXPECT_EQ(a.coordinates, (std::vector<niPoint2<float>>{{3, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(a.image, image);
    const niTextureMaterial& b = strip.materials()[1];
    // Material 1 keeps its listed order, with t3 now 2 and t1 now 0. All five of its coordinates
    // are still used, so none go.
    EXPECT_EQ(b.triangles, std::vector<int>({2, 0}));
    EXPECT_EQ(b.indices, Triangles({{0, 1, 2}, {1, 3, 4}}));
    EXPECT_EQ(b.coordinates.size(), 5u);

    ASSERT_EQ(strip.triangleTable().size(), 3u);
    EXPECT_EQ(strip.triangleTable()[0].material, 1);
    EXPECT_EQ(strip.triangleTable()[1].material, 0);
    EXPECT_EQ(strip.triangleTable()[2].material, 1);
    // Every surviving triangle belongs to a material, so the untextured list is empty.
    EXPECT_TRUE(strip.untexturedTriangles().triangles.empty());
}

TEST(RemoveHidden, AMaterialLosingTrianglesDropsTheirCoordinatesAndTheRestBecomesUntextured)
{
    niPolySurface strip = makeStrip();
    niTextureMaterial& material = strip.addMaterial();
    // t0 uses coordinates 0-2 and t3 uses 2-4, so coordinate 2 is shared.
    material.triangles = {0, 3};
    material.indices = {{0, 1, 2}, {2, 3, 4}};
    for (int c = 0; c < 5; ++c)
        material.coordinates.push_back({float(c), 1});
    strip.rebuildTriangleTable();
    strip.rebuildUntexturedTriangles();

    Mask vertexMask(6, 1);
    // Hiding t3 drops vertex 5, which only t3 used, and coordinates 3 and 4. Coordinate 2 stays
    // because t0 still uses it.
    ASSERT_TRUE(removeHiddenElements(strip, vertexMask, {1, 1, 1, 0}));

    EXPECT_EQ(strip.materials()[0].triangles, std::vector<int>({0}));
    EXPECT_EQ(strip.materials()[0].indices, Triangles({{0, 1, 2}}));
    EXPECT_EQ(strip.materials()[0].coordinates, (std::vector<niPoint2<float>>{{0, 1}, {1, 1}, {2, 1}}));
    // t1 and t2 have no material.
    EXPECT_EQ(strip.untexturedTriangles().triangles, std::vector<int>({1, 2}));
}
