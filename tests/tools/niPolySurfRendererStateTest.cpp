/*
 * Tests the state niPolySurfRenderer keeps around a surface. It covers sharing in setSurface and
 * copying in setSurfaceCopy, colours and their inverse, the bounding box and transform, the point
 * step, and polygon, vertex and object selections with their masks. A selection is checked against
 * the surface when it is set, and checked again only after the surface's revision is incremented.
 * A fixture with a grid of about a million vertices covers vertex normals built on a worker
 * thread. Every later use waits for those normals, and a failure in the worker reaches the first
 * caller of waitForNormals.
 */
#include "TestSurfaces.h"

#include "tools/niPolySurfRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using niControls::iRenderer;
using niControls::niPolySurfRenderer;
using niTypes::niMatrix4d;
using niTypes::niPoint3;
using niTypes::niSurface;

TEST(PolySurfRendererState, SetSurfaceSharesAndPreparesTheSurface)
{
    // makeGrid(2, 1.0f) gives 3 x 3 = 9 vertices over [-1, 1]^2 at z = 0, which is where the box
    // bounds below come from.
    auto surface = makeGrid(2, 1.0f);
    niMatrix4d move = niMatrix4d::translation(niPoint3<float>(1, 2, 3));
    niPolySurfRenderer renderer;
    renderer.setSurface(surface, move, 10, 20, 250, L"grid");
    EXPECT_EQ(renderer.surface(), surface);
    EXPECT_EQ(renderer.getName(), L"grid");
    EXPECT_EQ(renderer.getObjectKind(), iRenderer::KIND_SURFACE);
    EXPECT_EQ(renderer.surfaceColour(), (std::array<int, 3>{10, 20, 250}));
    // The inverse is 255 minus each channel: 10, 20, 250 give 245, 235, 5.
    EXPECT_EQ(renderer.inverseColour(), (std::array<int, 3>{245, 235, 5}));
    // setSurface builds the vertex normals on the caller's own surface object, one per vertex.
    EXPECT_EQ(surface->vertexNormals().size(), surface->vertices().size());
    EXPECT_EQ(renderer.getTransform(), move);

    niTypes::niBox3f box;
    ASSERT_TRUE(renderer.getBoundingBox(box));
    EXPECT_EQ(box.min, niPoint3<float>(-1, -1, 0));
    EXPECT_EQ(box.max, niPoint3<float>(1, 1, 0));
    // The renderer holds the same object, so a direct write to a vertex, with no revision change,
    // reaches its box.
    surface->vertices()[0].z = -4;
    ASSERT_TRUE(renderer.getBoundingBox(box));
    EXPECT_EQ(box.min.z, -4) << "the box follows the current vertices";
}

TEST(PolySurfRendererState, SetSurfaceCopyKeepsOnlyBaseTexturesAndNormals)
{
    auto surface = makeGrid(2, 1.0f);
    // Neighbours and edge lengths are built on the original so the test can see that the copy
    // leaves them out.
    surface->update(niSurface::TRIANGLE_NEIGHBOURS | niSurface::VERTEX_NORMALS | niSurface::EDGE_LENGTHS);
    // Every vertex gets a texture coordinate, which the copy must carry over.
    surface->wholeTexture().coordinates.assign(surface->vertices().size(), {0.5f, 0.5f});
    niPolySurfRenderer renderer;
    renderer.setSurfaceCopy(surface, std::nullopt, 1, 2, 3, L"copy");
    // The renderer holds its own object rather than the caller's pointer.
    ASSERT_NE(renderer.surface(), surface);
    const auto& copy = *renderer.surface();
    EXPECT_EQ(copy.vertices(), surface->vertices());
    EXPECT_EQ(copy.triangles(), surface->triangles());
    EXPECT_EQ(copy.wholeTexture().coordinates.size(), surface->vertices().size());
    EXPECT_EQ(copy.vertexNormals().size(), surface->vertices().size());
    EXPECT_TRUE(copy.triangleNeighbours().empty());
    EXPECT_TRUE(copy.edgeLengths().empty());
    EXPECT_FALSE(surface->triangleNeighbours().empty()) << "the original keeps its data";
}

TEST(PolySurfRendererState, RandomColourStaysInRange)
{
    niPolySurfRenderer renderer;
    // Twenty calls, each with a fresh one-cell grid, sample the random colour often enough to
    // catch a channel outside 0 to 255.
    for (int i = 0; i < 20; ++i) {
        renderer.setSurfaceRandomColour(makeGrid(1, 1.0f), L"random");
        for (int c : renderer.surfaceColour()) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 255);
        }
    }
}

TEST(PolySurfRendererState, PointStep)
{
    // One below the budget gives step 0, and twice the budget gives 2. A budget of zero or below
    // also gives 0.
    EXPECT_EQ(niPolySurfRenderer::pointStepFor(49999, 50000), 0);
    EXPECT_EQ(niPolySurfRenderer::pointStepFor(100000, 50000), 2);
    EXPECT_EQ(niPolySurfRenderer::pointStepFor(100000, 0), 0);
    EXPECT_EQ(niPolySurfRenderer::pointStepFor(100000, -5), 0);
}

TEST(PolySurfRendererState, SetSelectionChecksIndices)
{
    niPolySurfRenderer renderer;
    renderer.setSurface(makeGrid(1, 1.0f), std::nullopt, 0, 0, 0, L"");
    // A one-cell grid has 4 vertices and 2 triangles, so polygon index 1 is the last valid one and
    // the mask has two entries.
    renderer.setSelection(iRenderer::SELECT_POLYGON, {1});
    EXPECT_TRUE(renderer.hasSelection());
    EXPECT_EQ(renderer.selectedMask(), (std::vector<unsigned char>{0, 1}));

    renderer.setSelection(iRenderer::SELECT_POLYGON, {2});
    EXPECT_FALSE(renderer.hasSelection()) << "an index equal to the triangle count is refused";
    EXPECT_TRUE(renderer.selectedMask().empty());

    // Vertex masks span the 4 vertices, and the order of the listed indices does not matter: {3,
    // 0} sets the first and last entries.
    renderer.setSelection(iRenderer::SELECT_VERTEX, {3, 0});
    EXPECT_EQ(renderer.selectionType(), iRenderer::SELECT_VERTEX);
    EXPECT_EQ(renderer.selectedMask(), (std::vector<unsigned char>{1, 0, 0, 1}));

    // An object selection keeps its index list but builds no per-element mask.
    renderer.setSelection(iRenderer::SELECT_OBJECT, {0});
    EXPECT_EQ(renderer.selection(), std::vector<int>{0});
    EXPECT_TRUE(renderer.selectedMask().empty());
}

TEST(PolySurfRendererState, SelectionThatNoLongerFitsIsDroppedOnceTheRevisionChanges)
{
    // Both renderers share one 2-cell grid of 8 triangles. Once it is cut to 4 triangles, {1, 3}
    // still fits and {1, 6} does not.
    const auto grid = makeGrid(2, 1.0f);
    niPolySurfRenderer kept;
    niPolySurfRenderer dropped;
    kept.setSurface(grid, std::nullopt, 0, 0, 0, L"");
    dropped.setSurface(grid, std::nullopt, 0, 0, 0, L"");
    kept.setSelection(iRenderer::SELECT_POLYGON, {1, 3});
    dropped.setSelection(iRenderer::SELECT_POLYGON, {1, 6});

    grid->triangles().resize(4);
    EXPECT_EQ(dropped.selection(), (std::vector<int>{1, 6}))
        << "the edit is not finished before the revision";
    // Only the revision bump makes the renderer recheck its selection against the shrunken
    // triangle list.
    grid->incrementRevision();
    EXPECT_FALSE(dropped.hasSelection());
    EXPECT_TRUE(dropped.selectedMask().empty());
    EXPECT_EQ(kept.selection(), (std::vector<int>{1, 3}));
    // The kept mask is rebuilt at the new size of 4 triangles.
    EXPECT_EQ(kept.selectedMask(), (std::vector<unsigned char>{0, 1, 0, 1}));
}

TEST(PolySurfRendererState, WithoutSurface)
{
    // A renderer with no surface has no box and an identity transform, accepts no selection, and
    // still reports itself ready to draw.
    niPolySurfRenderer renderer;
    niTypes::niBox3f box;
    EXPECT_FALSE(renderer.getBoundingBox(box));
    EXPECT_EQ(renderer.getTransform(), niMatrix4d());
    renderer.setSelection(iRenderer::SELECT_POLYGON, {0});
    EXPECT_FALSE(renderer.hasSelection());
    EXPECT_FALSE(renderer.getSurface());
    EXPECT_TRUE(renderer.isReadyToDraw());
}

// A surface just large enough to get its vertex normals from the worker thread.
class PolySurfRendererBackgroundNormals : public testing::Test
{
  protected:
    // 1000 cells give 1001 x 1001 = 1002001 vertices, which the assert below requires to reach the
    // renderer's threshold for background normals.
    static constexpr int kCells = 1000;

    void SetUp() override
    {
        surface = makeGrid(kCells, 1.0f);
        // A bump, so that the normals differ from vertex to vertex.
        for (auto& v : surface->vertices())
            v.z = 0.25f * (v.x * v.x - v.y * v.y);
        ASSERT_GE(surface->vertices().size(), niPolySurfRenderer::kBackgroundNormalsVertices);
        // The expected normals come from a copy updated on this thread, before any renderer
        // touches the surface.
        niTypes::niPolySurface reference = *surface;
        reference.update(niSurface::VERTEX_NORMALS);
        expected = reference.vertexNormals();
    }

    std::shared_ptr<niTypes::niPolySurface> surface;
    std::vector<niPoint3<float>> expected;
};

// Every way to the surface after opening it waits for its normals: the surface handed to the
// tools and the save, another surface in the same renderer, and the renderer's end.
TEST_F(PolySurfRendererBackgroundNormals, EveryUseAfterOpeningSeesTheFinishedNormals)
{
    {
        niPolySurfRenderer renderer;
        renderer.setSurface(surface, std::nullopt, 1, 2, 3, L"big");
        EXPECT_EQ(renderer.surface()->vertexNormals(), expected) << "surface()";
    }
    // Normals are released between scenarios so that each renderer has to build them again.
    surface->releaseData(niSurface::VERTEX_NORMALS);
    {
        niPolySurfRenderer renderer;
        renderer.setSurface(surface, std::nullopt, 1, 2, 3, L"big");
        // The check below holds only if replacing the big surface waits for its worker to finish.
        renderer.setSurface(makeGrid(2, 1.0f), std::nullopt, 1, 2, 3, L"small");
        EXPECT_EQ(surface->vertexNormals(), expected) << "a second setSurface";
    }
    surface->releaseData(niSurface::VERTEX_NORMALS);
    {
        auto renderer = std::make_unique<niPolySurfRenderer>();
        renderer->setSurface(surface, std::nullopt, 1, 2, 3, L"big");
        // Destroying the renderer is the only wait here; no accessor is called on it first.
        renderer.reset();
        EXPECT_EQ(surface->vertexNormals(), expected) << "the renderer's end";
    }
}

TEST_F(PolySurfRendererBackgroundNormals, TheWorkersFailureReachesTheFirstWhoWaits)
{
    // The last triangle now names an index one past the last vertex, which makes the worker's
    // normal computation end in std::out_of_range.
    surface->triangles().back().z = static_cast<int>(surface->vertices().size());
    niPolySurfRenderer renderer;
    renderer.setSurface(surface, std::nullopt, 1, 2, 3, L"broken");
    // The failed worker's end makes the renderer ready, so that its next draw reports the failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every millisecond for up to 20 seconds rather than calling a waiting method, so
    // readiness has to come from the worker's end alone.
    while (!renderer.isReadyToDraw() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(renderer.isReadyToDraw());
    // The stored failure is rethrown to this first waiter.
    EXPECT_THROW(renderer.waitForNormals(), std::out_of_range);
    EXPECT_TRUE(surface->vertexNormals().empty()) << "no half-built normals are kept";
    EXPECT_NO_THROW(renderer.waitForNormals()) << "the failure is reported once";
}
