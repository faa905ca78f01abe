/*
 * Tests the texture bookkeeping of niPolySurface. Materials made by addMaterial list triangle
 * indices. rebuildTriangleTable maps each triangle to a material and a position in that material's
 * list, and rebuildUntexturedTriangles collects the triangles with no material. The whole texture
 * spans every triangle of its surface. Copies bind their materials to the new surface while
 * sharing the images.
 */
#include "geometry/niPolySurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace niTypes;

namespace {

// All three vertices sit at the origin, and triangle t is (0, 1, t % 3); only the indices matter
// to these tests.
niPolySurface surfaceWithTriangles(int count)
{
    niPolySurface surface;
    surface.vertices().assign(3, niPoint3<float>());
    for (int t = 0; t < count; ++t)
        surface.triangles().emplace_back(0, 1, t % 3);
    return surface;
}

} // namespace

TEST(textureSurface, TriangleTableAndUntexturedList)
{
    niPolySurface surface = surfaceWithTriangles(4);
    surface.addMaterial().triangles = {0, 1};
    surface.addMaterial().triangles = {3};
    surface.rebuildTriangleTable();
    surface.rebuildUntexturedTriangles();

    const auto& table = surface.triangleTable();
    ASSERT_EQ(table.size(), 4u);
    // Triangle 2 is in no material, so its entry holds -1. Position is the index within the
    // material's list: triangle 3 is first in material 1.
    const int expected[4][2] = {{0, 0}, {0, 1}, {-1, 0}, {1, 0}};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(table[t].material, expected[t][0]) << t;
        EXPECT_EQ(table[t].position, expected[t][1]) << t;
    }
    EXPECT_EQ(surface.untexturedTriangles().triangles, std::vector<int>{2});
}

TEST(textureSurface, LaterMaterialWinsAndBadIndexThrows)
{
    niPolySurface surface = surfaceWithTriangles(2);
    surface.addMaterial().triangles = {1};
    // Triangle 1 is listed by both materials, and the table keeps the later one, material 1, at
    // position 1.
    surface.addMaterial().triangles = {0, 1};
    surface.rebuildTriangleTable();
    EXPECT_EQ(surface.triangleTable()[1].material, 1);
    EXPECT_EQ(surface.triangleTable()[1].position, 1);

    // Index 2 is past the two triangles, so the rebuild throws.
    surface.addMaterial().triangles = {2};
    EXPECT_THROW(surface.rebuildTriangleTable(), std::out_of_range);
}

TEST(textureSurface, CoversAllMaterialFollowsTheSurface)
{
    niPolySurface surface = surfaceWithTriangles(5);
    const niTextureMaterial& whole = surface.wholeTexture();
    // The whole texture lists no triangles yet covers all of them. Its count follows the surface,
    // and triangle(i) is range-checked at both ends.
    EXPECT_TRUE(whole.coversAll());
    EXPECT_EQ(whole.triangleCount(), 5);
    EXPECT_EQ(whole.triangle(3), surface.triangles()[3]);
    EXPECT_THROW(whole.triangle(5), std::out_of_range);
    EXPECT_THROW(whole.triangle(-1), std::out_of_range);

    niTextureMaterial& listed = surface.addMaterial();
    listed.triangles = {4, 2};
    EXPECT_FALSE(listed.coversAll());
    EXPECT_EQ(listed.triangleCount(), 2);
    // A listed material goes through its own list, so position 0 names triangle 4.
    EXPECT_EQ(listed.triangle(0), surface.triangles()[4]);
    EXPECT_THROW(listed.triangle(2), std::out_of_range);
}

TEST(textureSurface, QueriesAndRelease)
{
    niPolySurface surface = surfaceWithTriangles(2);
    // Neither check is true until whole-texture coordinates and an image are set and a material is
    // added.
    EXPECT_FALSE(surface.hasWholeTexture());
    EXPECT_FALSE(surface.hasMaterials());
    surface.wholeTexture().coordinates.resize(3);
    surface.wholeTexture().image = std::make_shared<niImage<unsigned char>>();
    surface.addMaterial().triangles = {0};
    surface.rebuildTriangleTable();
    EXPECT_TRUE(surface.hasWholeTexture());
    EXPECT_TRUE(surface.hasMaterials());

    // Releasing TEXTURES clears the materials, the triangle table and the image, and keeps the
    // triangles.
    surface.releaseData(niSurface::TEXTURES);
    EXPECT_FALSE(surface.hasWholeTexture());
    EXPECT_FALSE(surface.hasMaterials());
    EXPECT_TRUE(surface.triangleTable().empty());
    EXPECT_EQ(surface.wholeTexture().image, nullptr);
    EXPECT_EQ(surface.triangles().size(), 2u);
}

TEST(textureSurface, CopiesBelongToTheNewSurfaceAndShareImages)
{
    niPolySurface source = surfaceWithTriangles(3);
    niTextureMaterial& material = source.addMaterial();
    material.triangles = {0, 2};
    material.image = std::make_shared<niImage<unsigned char>>();
    source.wholeTexture().image = std::make_shared<niImage<unsigned char>>();
    source.rebuildTriangleTable();
    source.rebuildUntexturedTriangles();

    niPolySurface copy(source);
    // The copy gains a fourth triangle. Its whole texture counts 4 while the source's stays at 3,
    // so it reads the copy's own triangles.
    copy.triangles().emplace_back(0, 1, 2);
    EXPECT_EQ(copy.materials()[0].owner(), &copy);
    EXPECT_EQ(copy.wholeTexture().owner(), &copy);
    EXPECT_EQ(copy.wholeTexture().triangleCount(), 4);
    EXPECT_EQ(source.wholeTexture().triangleCount(), 3);
    EXPECT_EQ(copy.materials()[0].image, source.materials()[0].image);
    // The copy keeps the source's untextured list, triangle 1.
    EXPECT_EQ(copy.untexturedTriangles().triangles, std::vector<int>{1});

    niPolySurface assigned;
    assigned = source;
    EXPECT_EQ(assigned.materials()[0].owner(), &assigned);
    EXPECT_EQ(assigned.wholeTexture().image, source.wholeTexture().image);
    EXPECT_EQ(assigned.untexturedTriangles().owner(), &assigned);
}
