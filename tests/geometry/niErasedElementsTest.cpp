/*
 * Checks that an erase can be undone and redone exactly. removeHiddenElements erases the masked
 * vertices and triangles and fills an niErasedElements record; restoreErasedElements puts them
 * back and removeErasedElements takes them out again. Each case compares the surface bit for bit
 * with the copies taken before and after. Further checks show the record keeps only the erased
 * part, with compact runs of places, and that a record whose places and elements disagree is
 * refused.
 */
#include "geometry/niErasedElements.h"
#include "TestMeshes.h"
#include "geometry/niRemoveHidden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace niTypes;

namespace {

using Mask = std::vector<unsigned char>;

// Compares raw bytes, so differences that == would miss, such as -0 against 0 or distinct NaNs,
// also fail; empty vectors are equal without calling memcmp on their data.
template <typename T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Everything an undo must give back, compared bit for bit.
void expectSameSurface(const niPolySurface& actual, const niPolySurface& expected)
{
    EXPECT_TRUE(sameBits(actual.vertices(), expected.vertices()));
    EXPECT_TRUE(sameBits(actual.triangles(), expected.triangles()));
    EXPECT_TRUE(sameBits(actual.vertexNormals(), expected.vertexNormals()));
    EXPECT_TRUE(sameBits(actual.wholeTexture().coordinates, expected.wholeTexture().coordinates));
    ASSERT_EQ(actual.materials().size(), expected.materials().size());
    for (std::size_t m = 0; m < actual.materials().size(); ++m) {
        EXPECT_EQ(actual.materials()[m].triangles, expected.materials()[m].triangles) << m;
        EXPECT_TRUE(sameBits(actual.materials()[m].indices, expected.materials()[m].indices)) << m;
        EXPECT_TRUE(sameBits(actual.materials()[m].coordinates, expected.materials()[m].coordinates)) << m;
    }
    // The table's material per entry must match too, not just its length.
    ASSERT_EQ(actual.triangleTable().size(), expected.triangleTable().size());
    for (std::size_t k = 0; k < actual.triangleTable().size(); ++k)
        EXPECT_EQ(actual.triangleTable()[k].material, expected.triangleTable()[k].material) << k;
}

// A strip of four triangles over six vertices (as in the removal tests) plus a loose point 6 that
// no triangle uses, with normals as a file gives them (not those the surface would compute).
niPolySurface makeScan(bool perVertexTexture, bool materials)
{
    niPolySurface scan =
        makeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.3f}, {0, 2, 0}, {1, 2, 0}, {5, 5, 5}},
                    {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}});
    std::vector<niPoint3<float>> normals;
    // Vertex v gets normal (0.1 v, 0.3, -0.7), values no computation would give, so an undo that
    // recomputed normals would differ.
    for (int v = 0; v < 7; ++v)
        normals.push_back({0.1f * float(v), 0.3f, -0.7f});
    scan.setVertexNormals(normals);
    if (perVertexTexture) {
        for (int v = 0; v < 7; ++v)
            scan.wholeTexture().coordinates.push_back({0.125f * float(v), 1.0f / float(v + 3)});
    }
    if (materials) {
        niTextureMaterial& first = scan.addMaterial();
        // The first material covers triangles 0 and 2 with six coordinates of its own; the second
        // covers 3 and 1, out of order, sharing four coordinates between its two index triples.
        first.triangles = {0, 2};
        first.indices = {{0, 1, 2}, {3, 4, 5}};
        for (int c = 0; c < 6; ++c)
            first.coordinates.push_back({float(c) / 7.0f, 0});
        niTextureMaterial& second = scan.addMaterial();
        second.triangles = {3, 1};
        second.indices = {{0, 1, 2}, {1, 3, 0}};
        for (int c = 0; c < 4; ++c)
            second.coordinates.push_back({0, float(c) / 3.0f});
        scan.rebuildTriangleTable();
        scan.rebuildUntexturedTriangles();
    }
    return scan;
}

struct EraseCase
{
    const char* name;
    Mask vertices;
    Mask triangles;
    bool perVertexTexture;
    bool materials;
    std::size_t keptVertices;
};

class EraseUndoRedo : public testing::TestWithParam<EraseCase>
{
};

} // namespace

TEST_P(EraseUndoRedo, UndoGivesTheSurfaceBeforeAndRedoTheSurfaceAfterBitForBit)
{
    const EraseCase& c = GetParam();
    const niPolySurface before = makeScan(c.perVertexTexture, c.materials);
    niPolySurface surface = before;
    // A copy, since removeHiddenElements takes the vertex mask as a changeable argument.
    Mask vertexMask = c.vertices;
    niErasedElements erased;
    ASSERT_TRUE(removeHiddenElements(surface, vertexMask, c.triangles, &erased));
    EXPECT_EQ(surface.vertices().size(), c.keptVertices);
    const niPolySurface after = surface;

    // Restore, remove and restore again: the same record must work in both directions, more than
    // once.
    restoreErasedElements(surface, erased);
    expectSameSurface(surface, before);
    removeErasedElements(surface, erased);
    expectSameSurface(surface, after);
    restoreErasedElements(surface, erased);
    expectSameSurface(surface, before);
}

// Mask entry 1 keeps an element and 0 erases it. A vertex used only by erased triangles goes too:
// hiding vertex 3 erases triangles 1 to 3 and frees vertices 4 and 5, leaving 0, 1, 2 and loose
// point 6, so 4. Erasing every triangle leaves only point 6.
INSTANTIATE_TEST_SUITE_P(
    Erases, EraseUndoRedo,
    testing::Values(
        // The loose point 6 stays: no triangle used it, and it was not erased itself.
        EraseCase{"LastTriangle", {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 0}, false, false, 6},
        EraseCase{"FirstTriangleWithTexture", {1, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1}, true, false, 6},
        EraseCase{"HiddenVertexWithMaterials", {1, 1, 1, 0, 1, 1, 1}, {1, 1, 1, 1}, false, true, 4},
        EraseCase{"LoosePointErasedItself", {1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 0}, true, false, 5},
        EraseCase{"Everything", {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0}, false, true, 1}),
    [](const testing::TestParamInfo<EraseCase>& test) { return test.param.name; });

TEST(ErasedElements, AStepHoldsTheErasedElementsNotTheSurface)
{
    // Five passes give 20480 triangles and 10242 vertices; the first third of the triangles, 6826,
    // is erased.
    niPolySurface sphere = makeSphere(5, 1.0f);
    sphere.update(niSurface::VERTEX_NORMALS);
    Mask vertexMask(sphere.vertices().size(), 1);
    Mask triangleMask(sphere.triangles().size(), 1);
    for (std::size_t k = 0; k < triangleMask.size() / 3; ++k)
        triangleMask[k] = 0;
    niErasedElements erased;
    ASSERT_TRUE(removeHiddenElements(sphere, vertexMask, triangleMask, &erased));
    // The raw size of the erased elements: each triangle's indices, and two points per vertex, its
    // position and its normal.
    const std::size_t erasedBytes = erased.triangles.size() * sizeof(niPoint3<int>) +
                                    erased.vertices.size() * 2 * sizeof(niPoint3<float>);
    EXPECT_EQ(erased.trianglePlaces.size(), triangleMask.size() / 3);
    // The erased places form one contiguous run, stored in under 64 bytes rather than one entry
    // per triangle.
    EXPECT_LT(erased.trianglePlaces.bytes(), 64u) << "one run of places";
    // Only the normals along the edge of the erased part changed, not all of them.
    EXPECT_LT(erased.changedNormalPlaces.size(), sphere.vertices().size() / 10);
    // The whole record may be at most 20% over the raw size, plus 64 KiB.
    EXPECT_LE(erased.bytes(), erasedBytes * 12 / 10 + 65536);
}

TEST(ErasedElements, ARecordThatDoesNotFitIsRefused)
{
    // The record lists two vertex places but holds one vertex, so restoring it throws
    // std::invalid_argument.
    niPolySurface scan = makeScan(false, false);
    niErasedElements erased;
    erased.vertexPlaces.push(0);
    erased.vertexPlaces.push(1);
    erased.vertices = {{0, 0, 0}};
    EXPECT_THROW(restoreErasedElements(scan, erased), std::invalid_argument);
}
