/*
 * Draws surfaces through niPolySurfRenderer into the test window and checks the pixels read back,
 * for each render mode, shading, texture layout, selection, visibility and transparency setting.
 * SurfaceDrawTest owns one renderer: show hands it a surface in kColour and uploads its resources,
 * draw renders it into a fresh frame and reads the frame back, and TearDown releases the
 * resources. Settings changed between draws stay in the renderer, so each draw in a test sees what
 * the steps before it left. The parameterised suites run one test body over tables of modes,
 * shadings and image layouts.
 */
#include "GLPixelWindow.h"
#include "TestSurfaces.h"

#include "tools/niPolySurfRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using niControls::iRenderer;
using niControls::niPolySurfRenderer;
using niControls::RenderContext;
using niControls::RenderSettings;
using niTypes::niPoint2;
using niTypes::niPoint3;
using niTypes::niSurface;

namespace {

// The surface colour passed to show; isSurface matches it, and the wire-over-solid test looks for
// its inverse, 255 minus each channel.
constexpr int kColour[3] = {200, 120, 40};

class SurfaceDrawTest : public GLPixelTest
{
  protected:
    // Frees the renderer's textures after every test; PreparingAgainReplacesTheTexturePixels shows
    // that releasing zeroes the texture name and deletes the GL texture.
    void TearDown() override { renderer.releaseResources(); }

    // Sets the surface with no transform, then begins a frame before prepareResources, the same
    // order the tests use whenever they prepare a renderer.
    void show(const std::shared_ptr<niTypes::niPolySurface>& surface)
    {
        renderer.setSurface(surface, std::nullopt, kColour[0], kColour[1], kColour[2], L"test");
        window().beginFrame();
        renderer.prepareResources();
    }

    // Draws the renderer into a fresh frame and reads it back.
    void draw(int interacting = 0, float tiltDegrees = 0.0f)
    {
        // The flag passed to beginFrame is false only in BACKFACE_BLACK mode.
        window().beginFrame(renderer.getRenderSettings().backfaceMode != RenderSettings::BACKFACE_BLACK);
        // Rotates the view about the x axis; the default of 0 leaves it untouched, and the normals
        // test uses -60 degrees so that the normals stand out from the surface.
        glRotatef(tiltDegrees, 1.0f, 0.0f, 0.0f);
        RenderContext context;
        context.interacting = interacting;
        renderer.render(context);
        // Any GL error raised by render fails the test at the draw that caused it.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        window().readPixels();
    }

    RenderSettings& settings() { return renderer.getRenderSettings(); }
    Pixel at(float x, float y) const { return window().at(x, y); }
    static bool isSurface(const Pixel& p) { return near(p, kColour[0], kColour[1], kColour[2]); }
    int surfacePixels() const { return window().count(isSurface); }

    niPolySurfRenderer renderer;
};

// One render mode, whether a point inside a grid cell is filled, and the range the count of
// surface-coloured pixels must fall in.
struct ModeCase
{
    const char* name;
    int renderMode;
    bool cellFilled;
    int minPixels;
    int maxPixels;
};

class RenderModeTest : public SurfaceDrawTest, public testing::WithParamInterface<ModeCase>
{
};

} // namespace

TEST_P(RenderModeTest, FillsLinesOrPoints)
{
    const ModeCase& c = GetParam();
    show(makeGrid(4, 0.75f));
    settings().renderMode = c.renderMode;
    draw();
    // The grid's cells are 1.5 / 4 = 0.375 wide, so the first cell's centre is at -0.75 + 0.1875 =
    // -0.5625; moving 0.09 right and down keeps the point inside that cell, off its diagonal, away
    // from its edges and from its vertices.
    const Pixel insideCell = at(-0.5625f + 0.09f, -0.5625f - 0.09f);
    EXPECT_EQ(isSurface(insideCell), c.cellFilled);
    if (!c.cellFilled) {
        EXPECT_TRUE(isBackground(insideCell));
    }
    // Solid covers about 48 x 48 = 2304 pixels, wire only the grid lines, and vertex mode only the
    // 25 points.
    EXPECT_GE(surfacePixels(), c.minPixels);
    EXPECT_LE(surfacePixels(), c.maxPixels);
}

// The grid covers 48 x 48 pixels; its 25 vertices are 12 pixels apart.
INSTANTIATE_TEST_SUITE_P(Modes, RenderModeTest,
                         testing::Values(ModeCase{"Solid", RenderSettings::SOLID, true, 2200, 2500},
                                         ModeCase{"Wire", RenderSettings::WIRE, false, 300, 900},
                                         ModeCase{"Vertex", RenderSettings::VERTEX, false, 20, 50}),
                         [](const testing::TestParamInfo<ModeCase>& test) { return test.param.name; });

namespace {

struct ShadeCase
{
    const char* name;
    int shadeMode;
    bool faceNormals;
    bool constantInTriangle;
};

class ShadeTest : public SurfaceDrawTest, public testing::WithParamInterface<ShadeCase>
{
};

} // namespace

// A roof with its ridge along y at x = 0: smooth shading blends the ridge normal into each face,
// flat shading gives every triangle one colour.
TEST_P(ShadeTest, FlatTrianglesHaveOneColour)
{
    const ShadeCase& c = GetParam();
    auto roof = makeSurface({{-0.8f, -0.5f, 0},
                             {0, -0.5f, 0.5f},
                             {0.8f, -0.5f, 0},
                             {-0.8f, 0.5f, 0},
                             {0, 0.5f, 0.5f},
                             {0.8f, 0.5f, 0}},
                            {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}});
    show(roof);
    // Face normals exist only when asked for, so FlatComputingNormals draws flat shading with no
    // stored triangle normals, as the assertion after this checks.
    if (c.faceNormals)
        roof->update(niSurface::TRIANGLE_NORMALS);
    ASSERT_EQ(roof->triangleNormals().empty(), !c.faceNormals);
    settings().shadeMode = c.shadeMode;
    draw();
    // Both points lie in triangle {0, 1, 4} on the left slope: the diagonal from vertex 0 to
    // vertex 4 crosses y = -0.4 at x = -0.72, left of both. Smooth shading differs between them
    // because the inner one is nearer the ridge.
    const Pixel outer = at(-0.6f, -0.4f);
    const Pixel inner = at(-0.1f, -0.4f);
    EXPECT_FALSE(isBackground(outer));
    EXPECT_EQ(near(outer, inner.r, inner.g, inner.b, 3), c.constantInTriangle)
        << outer.r << " " << outer.g << " " << outer.b << " / " << inner.r << " " << inner.g << " "
        << inner.b;
}

INSTANTIATE_TEST_SUITE_P(Shading, ShadeTest,
                         testing::Values(ShadeCase{"Smooth", RenderSettings::SMOOTH, true, false},
                                         ShadeCase{"FlatWithFaceNormals", RenderSettings::FLAT, true, true},
                                         ShadeCase{"FlatComputingNormals", RenderSettings::FLAT, false,
                                                   true}),
                         [](const testing::TestParamInfo<ShadeCase>& test) { return test.param.name; });

// Vertices without triangles are drawn as points in every render mode, lit or not, textured
// or not; nothing is drawn between them.
TEST_F(SurfaceDrawTest, PointCloudsShowTheirPointsInEveryMode)
{
    // Three vertices and an empty triangle list.
    show(makeSurface({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}}, {}));
    for (const int mode : {RenderSettings::SOLID, RenderSettings::WIRE, RenderSettings::VERTEX}) {
        for (const bool light : {true, false}) {
            settings().renderMode = mode;
            settings().lightOn = light;
            // Texturing is switched together with lighting, so the loop covers both lit and
            // textured and neither.
            settings().textureOn = light;
            draw();
            EXPECT_TRUE(isSurface(at(-0.5f, -0.5f))) << mode << " light " << light;
            EXPECT_TRUE(isSurface(at(0, 0.5f))) << mode << " light " << light;
            // (0, -0.5) is the midpoint between the first two points, where an edge between them
            // would be drawn.
            EXPECT_TRUE(isBackground(at(0, -0.5f))) << "no edge between the points";
            EXPECT_TRUE(isBackground(at(0, -0.1f))) << "no face between the points";
            EXPECT_GE(surfacePixels(), 3);
            // Allows up to nine pixels for each of the three points.
            EXPECT_LE(surfacePixels(), 3 * 9);
        }
    }
}

TEST_F(SurfaceDrawTest, BackFacesShownCulledOrBlack)
{
    // BACKFACE_CULL leaves the centre at background, so this grid is seen from its back side.
    show(makeGrid(1, 0.5f, 0.0f, true));
    settings().backfaceMode = RenderSettings::BACKFACE_SHOW;
    draw();
    EXPECT_TRUE(isSurface(at(0, 0)));
    settings().backfaceMode = RenderSettings::BACKFACE_CULL;
    draw();
    EXPECT_TRUE(isBackground(at(0, 0)));
    settings().backfaceMode = RenderSettings::BACKFACE_BLACK;
    draw();
    // In BACKFACE_BLACK the back side is drawn black, within a tolerance of 2.
    EXPECT_TRUE(near(at(0, 0), 0, 0, 0, 2));
}

namespace {

// The unit square [-0.5, 0.5]^2 with texture coordinates (x + 0.5, y + 0.5) per vertex.
std::shared_ptr<niTypes::niPolySurface> texturedSquare()
{
    auto square = makeGrid(1, 0.5f);
    for (const auto& v : square->vertices())
        square->wholeTexture().coordinates.emplace_back(v.x + 0.5f, v.y + 0.5f);
    return square;
}

bool isWhite(const Pixel& p)
{
    return near(p, 255, 255, 255, 10);
}

bool isBlack(const Pixel& p)
{
    return near(p, 0, 0, 0, 10);
}

} // namespace

namespace {

// Channel count and row padding passed to makeChecker, so the upload is tested with several pixel
// layouts and with rows longer than the pixels they hold.
struct ImageCase
{
    const char* name;
    int channels;
    int rowPadding;
};

class TextureTest : public SurfaceDrawTest, public testing::WithParamInterface<ImageCase>
{
};

} // namespace

TEST_P(TextureTest, WholeTextureShowsTheChecker)
{
    auto square = texturedSquare();
    square->wholeTexture().image = makeChecker(8, GetParam().channels, GetParam().rowPadding);
    show(square);
    ASSERT_NE(renderer.textureName(), 0u);
    draw();
    // White in the lower left and upper right quarters, black in the other two, in every image
    // layout.
    EXPECT_TRUE(isWhite(at(-0.25f, -0.25f)));
    EXPECT_TRUE(isWhite(at(0.25f, 0.25f)));
    EXPECT_TRUE(isBlack(at(0.25f, -0.25f)));
    EXPECT_TRUE(isBlack(at(-0.25f, 0.25f)));

    // With texturing off the same square shows the plain surface colour in each quarter.
    settings().textureOn = 0;
    draw();
    EXPECT_TRUE(isSurface(at(-0.25f, -0.25f)));
    EXPECT_TRUE(isSurface(at(0.25f, -0.25f)));
}

INSTANTIATE_TEST_SUITE_P(Images, TextureTest,
                         testing::Values(ImageCase{"Grey", 1, 0}, ImageCase{"GreyAlphaPadded", 2, 3},
                                         ImageCase{"BlueGreenRed", 3, 0},
                                         ImageCase{"BlueGreenRedPadded", 3, 2},
                                         ImageCase{"BlueGreenRedAlpha", 4, 0}),
                         [](const testing::TestParamInfo<ImageCase>& test) { return test.param.name; });

TEST_F(SurfaceDrawTest, TriangleWithCoordinatesOutsideIsUntextured)
{
    // The checker is white in the lower left and upper right quarters of the square.
    auto square = texturedSquare();
    square->wholeTexture().image = makeChecker(8);
    show(square);
    draw();
    EXPECT_TRUE(isBlack(at(0.25f, -0.25f)));

    // Moves vertex 1's coordinate out of [0, 1]; only triangle 0 uses vertex 1.
    square->wholeTexture().coordinates[1] = niPoint2<float>(1.5f, 0.0f); // only in triangle 0
    // The revision bump comes before the draw that expects the edited coordinates to take effect.
    square->incrementRevision();
    draw();
    EXPECT_TRUE(isWhite(at(0.25f, -0.25f))) << "untextured in the material colour, white under a texture";
    EXPECT_TRUE(isBlack(at(-0.25f, 0.25f))) << "the neighbour stays textured";
}

TEST_F(SurfaceDrawTest, TextureMaterialsShowTheChecker)
{
    auto square = makeGrid(1, 0.5f);
    niTypes::niTextureMaterial& material = square->addMaterial();
    // The material covers both triangles of the square with the surface's own indices, and the
    // tables are rebuilt after the edit, before show uploads the material's texture.
    material.triangles = {0, 1};
    material.indices = square->triangles();
    for (const auto& v : square->vertices())
        material.coordinates.emplace_back(v.x + 0.5f, v.y + 0.5f);
    material.image = makeChecker(8);
    square->rebuildTriangleTable();
    square->rebuildUntexturedTriangles();
    show(square);
    ASSERT_EQ(renderer.materialTextureNames().size(), 1u);
    ASSERT_NE(renderer.materialTextureNames()[0], 0u);
    draw();
    // Only the checker's pattern is checked: neighbouring quarters differ and diagonal quarters
    // match, whichever colour comes first.
    EXPECT_TRUE(isWhite(at(-0.25f, -0.25f)) != isWhite(at(0.25f, -0.25f)));
    EXPECT_TRUE(isWhite(at(-0.25f, -0.25f)) == isWhite(at(0.25f, 0.25f)));
    // Rendering material textures leaves GL_TEXTURE_2D disabled afterwards.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    settings().textureOn = 0;
    draw();
    EXPECT_TRUE(isSurface(at(-0.25f, -0.25f)));
    EXPECT_TRUE(isSurface(at(0.25f, -0.25f)));
}

TEST_F(SurfaceDrawTest, WireOverSolidOnlyInSolidMode)
{
    const auto isInverse = [](const Pixel& p) {
        return near(p, 255 - kColour[0], 255 - kColour[1], 255 - kColour[2]);
    };
    show(makeGrid(2, 0.75f));
    settings().featureFlags = RenderSettings::WIRE_OVER_SOLID;
    draw();
    // Wire over solid draws the edges in the inverse of the surface colour, while the inside of a
    // cell keeps the surface colour.
    EXPECT_GT(window().count(isInverse), 100);
    EXPECT_TRUE(isSurface(at(-0.2f, -0.5f)));

    settings().renderMode = RenderSettings::WIRE;
    draw();
    // In WIRE mode the flag adds nothing: the lines are drawn in the surface colour instead.
    EXPECT_EQ(window().count(isInverse), 0);
    EXPECT_GT(surfacePixels(), 100);
}

TEST_F(SurfaceDrawTest, NormalsAndBoundaryOfAnOpenMesh)
{
    const auto isYellow = [](const Pixel& p) { return p.r > 200 && p.g > 200 && p.b < 80; };
    const auto isWhiteLine = [](const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    show(makeGrid(2, 0.5f));
    // A dark green surface, so yellow and white pixels can only come from the normals and the
    // boundary line.
    renderer.setSurfaceColour(0, 90, 0);
    draw(0, -60.0f);
    EXPECT_EQ(window().count(isYellow), 0);
    EXPECT_EQ(window().count(isWhiteLine), 0);

    settings().featureFlags = RenderSettings::NORMALS_FOR_VERTEX;
    draw(0, -60.0f);
    EXPECT_GT(window().count(isYellow), 20);
    EXPECT_EQ(window().count(isWhiteLine), 0);
    // One length per vertex of the 3 x 3 grid; index 4 is the middle vertex.
    ASSERT_EQ(renderer.normalLengths().size(), 9u);
    EXPECT_GT(renderer.normalLengths()[4], 0.5f);

    settings().featureFlags = RenderSettings::BOUNDARY_LINE;
    draw(0, -60.0f);
    EXPECT_EQ(window().count(isYellow), 0);
    EXPECT_GT(window().count(isWhiteLine), 100);
    // With only BOUNDARY_LINE set, the normal lengths are emptied.
    EXPECT_TRUE(renderer.normalLengths().empty());
}

TEST_F(SurfaceDrawTest, InteractingDrawsEveryPointStepthVertex)
{
    // 20 x 20 vertices on pixel centres two pixels apart.
    auto grid = makeGrid(19, 19.0f / 32.0f);
    // The grid spans 38 / 32 units, 2 pixels between vertices at 32 pixels per unit; the shift of
    // 1 / 64 is half a pixel, which puts each vertex on a pixel centre so each point fills exactly
    // one pixel.
    grid->translate(niPoint3<float>(1.0f / 64.0f, 1.0f / 64.0f, 0.0f));
    show(grid);
    renderer.setPointStep(2);
    draw(1);
    // While interacting with a point step of 2, 200 of the 400 vertices are drawn.
    EXPECT_EQ(surfacePixels(), 200);

    renderer.setHiddenFlags(niPolySurfRenderer::HIDE_VERTICES);
    renderer.vertexVisibility().assign(400, 1);
    renderer.vertexVisibility()[0] = 0;
    draw(1);
    // Hiding vertex 0 removes one pixel, so vertex 0 is among the vertices drawn at this step.
    EXPECT_EQ(surfacePixels(), 199);

    draw(0);
    EXPECT_GT(surfacePixels(), 1000) << "without interaction the full surface is drawn";
    renderer.setPointStep(0);
    draw(1);
    EXPECT_GT(surfacePixels(), 1000) << "a point step of 0 never simplifies";
}

TEST_F(SurfaceDrawTest, SelectedPolygonsRedAndTheRestHighlighted)
{
    show(makeGrid(1, 0.5f));
    renderer.setSelection(iRenderer::SELECT_POLYGON, {0});
    draw();
    // Triangle 0 is the lower right half of the square, where (0.25, -0.25) lies; it is drawn pure
    // red.
    EXPECT_TRUE(near(at(0.25f, -0.25f), 255, 0, 0));
    EXPECT_TRUE(near(at(-0.25f, 0.25f), 255, 156, 52));
    EXPECT_EQ(renderer.materialColour()[0], 255);
}

// Selected points are large and selected objects outlined, in a colour far from the surface's,
// so that they show on a surface of any colour.
TEST_F(SurfaceDrawTest, SelectedPointsAndObjectsStandOutOnAnySurfaceColour)
{
    const std::array<int, 3> surfaceColours[] = {
        {{255, 255, 0}}, {{255, 0, 255}}, {{128, 128, 128}}, {{255, 255, 255}}, {{0, 0, 255}}};
    for (const auto& colour : surfaceColours) {
        SCOPED_TRACE(std::to_string(colour[0]) + " " + std::to_string(colour[1]) + " " +
                     std::to_string(colour[2]));
        renderer.setSurface(makeGrid(2, 0.5f), std::nullopt, colour[0], colour[1], colour[2], L"test");
        window().beginFrame();
        renderer.prepareResources();
        // Unlit, so the surface shows its flat colour and only the marks can be far from it.
        settings().lightOn = false;
        // Far from the surface colour.
        const auto marks = [&colour](const Pixel& p) {
            const int r = p.r - colour[0];
            const int g = p.g - colour[1];
            const int b = p.b - colour[2];
            // A pixel counts as marked when its distance from the surface colour in RGB exceeds
            // 180.
            return r * r + g * g + b * b > 180 * 180;
        };
        draw();
        // Pixels already far from the surface colour before anything is selected, such as the
        // background, are subtracted from the counts below.
        const int background = window().count(marks);

        // The middle vertex of the grid.
        renderer.setSelection(iRenderer::SELECT_VERTEX, {4});
        draw();
        EXPECT_GE(window().count(marks) - background, 5 * 5);
        EXPECT_LE(window().count(marks) - background, 10 * 10);

        renderer.setSelection(iRenderer::SELECT_OBJECT, {0});
        draw();
        // The outline runs round the square, which covers half the window's width and height.
        EXPECT_GE(window().count(marks) - background, GLPixelWindow::kSize) << "the outline";
    }
}

TEST_F(SurfaceDrawTest, HiddenTrianglesAreNotDrawn)
{
    show(makeGrid(1, 0.5f));
    renderer.setHiddenFlags(niPolySurfRenderer::HIDE_TRIANGLES);
    // Triangle 0 is hidden and triangle 1 shown; the lower right half, triangle 0, becomes
    // background.
    renderer.triangleVisibility() = {0, 1};
    draw();
    EXPECT_TRUE(isBackground(at(0.25f, -0.25f)));
    EXPECT_TRUE(isSurface(at(-0.25f, 0.25f)));
}

TEST_F(SurfaceDrawTest, NotRenderableDrawsNothing)
{
    show(makeGrid(1, 0.5f));
    renderer.setRenderable(false);
    draw();
    EXPECT_EQ(surfacePixels(), 0);
}

TEST_F(SurfaceDrawTest, DepthSortedTranslucentSurfaceShowsItsFarSide)
{
    // Two layers of one surface; the near one is listed first.
    auto layers = makeSurface({{-0.5f, -0.5f, 0.5f},
                               {0.5f, -0.5f, 0.5f},
                               {0, 0.5f, 0.5f},
                               {-0.5f, -0.5f, -0.5f},
                               {0.5f, -0.5f, -0.5f},
                               {0, 0.5f, -0.5f}},
                              {{0, 1, 2}, {3, 4, 5}});
    show(layers);
    renderer.setAlpha(128);
    draw();
    const Pixel unsorted = at(0, -0.2f);
    renderer.setDepthSorted(true);
    draw();
    const Pixel sorted = at(0, -0.2f);
    // With alpha 128 / 255 and red 200 over a black background, one layer gives 100 and the far
    // layer seen through the near one gives 100 + 100 x 0.498, about 150.
    const double a = 128.0 / 255.0;
    const int once = static_cast<int>(kColour[0] * a);
    const int twice = static_cast<int>(kColour[0] * a + once * (1 - a));
    EXPECT_NEAR(unsorted.r, once, 4) << "the far layer fails the depth test";
    EXPECT_NEAR(sorted.r, twice, 4) << "the far layer is drawn first and shows through";
}

TEST_F(SurfaceDrawTest, PreparingAgainReplacesTheTexturePixels)
{
    auto square = texturedSquare();
    square->wholeTexture().image = makeChecker(8);
    show(square);
    const unsigned int name = renderer.textureName();
    draw();
    ASSERT_TRUE(isWhite(at(-0.25f, -0.25f)));

    auto& image = *square->wholeTexture().image;
    for (int i = 0; i < image.rowLength * image.height; ++i)
        image.data[i] = static_cast<unsigned char>(255 - image.data[i]);
    renderer.prepareResources();
    // Preparing again keeps the same texture name and replaces its pixels.
    EXPECT_EQ(renderer.textureName(), name);
    draw();
    EXPECT_TRUE(isBlack(at(-0.25f, -0.25f)));

    renderer.releaseResources();
    EXPECT_EQ(renderer.textureName(), 0u);
    EXPECT_FALSE(glIsTexture(name));
}
