/*
 * Checks that drawing a surface in pieces of triangles, set by pieceBegin and pieceEnd in the
 * render context, gives the same frame byte for byte as one whole draw. PieceDrawTest runs this
 * over render modes, texturing, flat shading, feature flags and selections on a tilted wavy grid
 * that covers parts of itself; SeamDrawTest does it for a triangle joining both ends of a vertex
 * array of more than 65536 entries. pieceableSize bounds the pieces and is zero with no surface or
 * when the surface is depth sorted.
 */
#include "GLPixelWindow.h"
#include "TestSurfaces.h"

#include "tools/niPolySurfRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using niControls::iRenderer;
using niControls::niPolySurfRenderer;
using niControls::RenderContext;
using niControls::RenderSettings;

namespace {

// A wavy grid that hides parts of itself when tilted, with texture coordinates over it.
std::shared_ptr<niTypes::niPolySurface> makeWaves()
{
    auto surface = makeGrid(12, 0.8f);
    for (auto& v : surface->vertices()) {
        // A 13 x 13 vertex grid; texture coordinates map x and y in [-0.8, 0.8] into [0.02, 0.98].
        v.z = 0.25f * std::sin(7.0f * v.y) * std::cos(3.0f * v.x);
        surface->wholeTexture().coordinates.emplace_back(0.5f + 0.6f * v.x, 0.5f + 0.6f * v.y);
    }
    surface->wholeTexture().image = makeChecker(4);
    return surface;
}

struct PieceCase
{
    const char* name;
    int renderMode;
    bool textured;
    bool flat;
    int featureFlags;
    int selectionType;
};

// Draws a renderer's surface in pieces and reads the frame back.
class PieceDrawing : public GLPixelTest
{
  protected:
    // Draws in pieces of pieceLength triangles (0: one draw) up to triangle stop over the frame
    // begun, and reads the frame back.
    static std::vector<unsigned char> drawInPieces(niPolySurfRenderer& renderer, std::size_t pieceLength,
                                                   std::size_t stop = SIZE_MAX)
    {
        RenderContext context;
        // The pieces are half-open ranges [begin, end) and the last one is cut at size; e.g. 288
        // triangles in pieces of 100 give [0, 100), [100, 200) and [200, 288).
        const std::size_t size = std::min(stop, renderer.pieceableSize());
        if (pieceLength == 0) {
            renderer.render(context);
        } else {
            for (std::size_t begin = 0; begin < size; begin += pieceLength) {
                context.pieceBegin = begin;
                context.pieceEnd = std::min(size, begin + pieceLength);
                renderer.render(context);
            }
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        window().readPixels();
        return window().picture();
    }
};

class PieceDrawTest : public PieceDrawing, public testing::WithParamInterface<PieceCase>
{
  protected:
    void SetUp() override
    {
        // The base SetUp runs first, before the window is used.
        GLPixelTest::SetUp();
        const PieceCase& c = GetParam();
        renderer.setSurface(makeWaves(), std::nullopt, 200, 120, 40, L"waves");
        window().beginFrame();
        renderer.prepareResources();
        RenderSettings& settings = renderer.getRenderSettings();
        settings.renderMode = c.renderMode;
        settings.textureOn = c.textured ? 1 : 0;
        settings.shadeMode = c.flat ? RenderSettings::FLAT : RenderSettings::SMOOTH;
        settings.featureFlags = c.featureFlags;
        if (c.selectionType != 0)
            renderer.setSelection(c.selectionType, {3, 40, 41, 42, 100, 150});
    }
    void TearDown() override { renderer.releaseResources(); }

    // Draws the surface tilted so that it covers itself, in pieces of pieceLength triangles (0:
    // one draw) up to triangle stop, and reads the frame back.
    std::vector<unsigned char> draw(std::size_t pieceLength, std::size_t stop = SIZE_MAX)
    {
        window().beginFrame(true);
        glRotatef(-60.0f, 1.0f, 0.0f, 0.0f);
        return drawInPieces(renderer, pieceLength, stop);
    }

    niPolySurfRenderer renderer;
};

} // namespace

TEST_P(PieceDrawTest, PiecesGiveTheSamePixelsAsOneDraw)
{
    ASSERT_EQ(renderer.pieceableSize(), renderer.surface()->triangles().size());
    const auto drawn = [] { return window().count([](const Pixel& p) { return !isBackground(p); }); };
    const std::vector<unsigned char> whole = draw(0);
    const int wholePixels = drawn();
    ASSERT_GT(wholePixels, 100);
    // Stopping at half the triangles must draw something but less than the whole.
    draw(renderer.pieceableSize() / 2, renderer.pieceableSize() / 2);
    EXPECT_GT(drawn(), 0);
    EXPECT_LT(drawn(), wholePixels);
    // Piece lengths of 7 and 100 do not divide the 288 triangles, so the last piece is shorter
    // than the rest.
    for (std::size_t length : {1u, 7u, 100u}) {
        const std::vector<unsigned char> pieces = draw(length);
        const auto differ = std::mismatch(whole.begin(), whole.end(), pieces.begin());
        EXPECT_TRUE(differ.first == whole.end())
            << "pieces of " << length << ": first different byte " << (differ.first - whole.begin());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PieceDrawTest,
    testing::Values(
        PieceCase{"Solid", RenderSettings::SOLID, false, false, 0, 0},
        PieceCase{"Wire", RenderSettings::WIRE, false, false, 0, 0},
        PieceCase{"Points", RenderSettings::VERTEX, false, false, 0, 0},
        PieceCase{"WireOverSolid", RenderSettings::SOLID, false, false, RenderSettings::WIRE_OVER_SOLID, 0},
        PieceCase{"Textured", RenderSettings::SOLID, true, false, 0, 0},
        PieceCase{"FlatImmediate", RenderSettings::SOLID, true, true, 0, 0},
        PieceCase{"NormalsAndBoundary", RenderSettings::SOLID, false, false,
                  RenderSettings::NORMALS_FOR_VERTEX | RenderSettings::BOUNDARY_LINE, 0},
        PieceCase{"SelectedPolygons", RenderSettings::SOLID, false, false, 0, iRenderer::SELECT_POLYGON},
        PieceCase{"SelectedVertices", RenderSettings::SOLID, false, false, 0, iRenderer::SELECT_VERTEX}),
    [](const testing::TestParamInfo<PieceCase>& test) { return test.param.name; });

namespace {

using SeamDrawTest = PieceDrawing;

} // namespace

// A triangle whose corners lie at both ends of a large vertex array, as the seam of a closed
// scan does, is drawn like the others, in one draw and in pieces, without an index range that
// would have the driver copy the whole array.
TEST_F(SeamDrawTest, ATriangleJoiningBothEndsOfTheVertexArrayIsDrawn)
{
    // 261 x 261 = 68121 vertices, shifted to span [-0.8, 0] in x and y.
    auto surface = makeGrid(260, 0.4f);
    auto& vertices = surface->vertices();
    for (auto& v : vertices)
        v = {v.x - 0.4f, v.y - 0.4f, v.z};
    for (auto& t : surface->triangles())
        t = {t.x + 1, t.y + 1, t.z + 1};
    vertices.insert(vertices.begin(), {0.8f, 0.8f, 0.0f});
    const int last = static_cast<int>(vertices.size());
    vertices.push_back({0.8f, 0.5f, 0.0f});
    vertices.push_back({0.5f, 0.8f, 0.0f});
    // The seam triangle joins vertex 0 with the two vertices at the end of the array.
    surface->triangles().push_back({0, last + 1, last});
    ASSERT_GT(last, 1 << 16);

    niPolySurfRenderer renderer;
    renderer.setSurface(surface, std::nullopt, 200, 120, 40, L"seam");
    const auto draw = [&renderer](std::size_t pieceLength) {
        window().beginFrame(true);
        return drawInPieces(renderer, pieceLength);
    };
    const std::vector<unsigned char> whole = draw(0);
    // (0.7, 0.7) lies inside the seam triangle, whose corners are (0.8, 0.8), (0.8, 0.5) and (0.5,
    // 0.8); (0.3, -0.4) lies outside both the grid and the triangle.
    EXPECT_FALSE(isBackground(window().at(0.7f, 0.7f))) << "the seam triangle";
    EXPECT_FALSE(isBackground(window().at(-0.4f, -0.4f))) << "the grid";
    EXPECT_TRUE(isBackground(window().at(0.3f, -0.4f)));
    // 135201 triangles in pieces of 50000 give three draws, the last holding the seam triangle.
    EXPECT_TRUE(draw(50000) == whole);
}

TEST(PieceableSizeTest, DepthSortedSurfacesDrawInOneGo)
{
    niPolySurfRenderer renderer;
    // A renderer with no surface has nothing to split.
    EXPECT_EQ(renderer.pieceableSize(), 0u);
    renderer.setSurface(makeGrid(2, 1.0f), std::nullopt, 1, 2, 3, L"grid");
    // The 2 x 2 grid has 8 triangles.
    EXPECT_EQ(renderer.pieceableSize(), 8u);
    renderer.setDepthSorted(true);
    EXPECT_EQ(renderer.pieceableSize(), 0u);
}
