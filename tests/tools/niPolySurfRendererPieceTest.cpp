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

class PieceDrawTest : public GLPixelTest, public testing::WithParamInterface<PieceCase>
{
  protected:
    void SetUp() override
    {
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
        RenderContext context;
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
    draw(renderer.pieceableSize() / 2, renderer.pieceableSize() / 2);
    EXPECT_GT(drawn(), 0);
    EXPECT_LT(drawn(), wholePixels);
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

TEST(PieceableSizeTest, DepthSortedSurfacesDrawInOneGo)
{
    niPolySurfRenderer renderer;
    EXPECT_EQ(renderer.pieceableSize(), 0u);
    renderer.setSurface(makeGrid(2, 1.0f), std::nullopt, 1, 2, 3, L"grid");
    EXPECT_EQ(renderer.pieceableSize(), 8u);
    renderer.setDepthSorted(true);
    EXPECT_EQ(renderer.pieceableSize(), 0u);
}
