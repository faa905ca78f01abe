/*
 * Draws LogoRender elements into the fixture's 320 by 240 view, which is cleared to black under
 * identity matrices, and reads the pixels back. The tests check where each picture lands for each
 * anchor, that four-channel pictures are blue-green-red-alpha and blended, and that other pictures
 * draw nothing. They also check where the program's own logo and an element not anchored to the
 * screen are placed. Test pictures are 6 by 4 with a white top row, so a picture drawn upside down
 * fails the row-by-row check.
 */
#include "toolbar/LogoRender.h"

#include "GLPixels.h"
#include "image/niPNGFile.h"
#include "tests/view/GLTestWindow.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using niTypes::niImage;
using Zantor::Viewer3d::Gui::Controls::LogoRender;

namespace {

constexpr int kLogoWidth = 6;
constexpr int kLogoHeight = 4;
// The size of the fixture's view.
constexpr int kViewWidth = 320;
constexpr int kViewHeight = 240;
constexpr std::array<int, 3> kBlack{0, 0, 0};

// A picture in one colour whose top row is white, so that its orientation shows.
niImage<unsigned char> solidPicture(int channels, std::array<unsigned char, 4> samples)
{
    niImage<unsigned char> picture(kLogoWidth, kLogoHeight, channels, -1);
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            unsigned char* pixel = picture.row(y) + x * channels;
            std::copy(samples.begin(), samples.begin() + channels, pixel);
            // Only colour samples are whitened, so a four-channel pixel keeps its alpha and the
            // top row blends like the rest.
            if (y == 0)
                std::fill(pixel, pixel + std::min(channels, 3), 255);
        }
    }
    return picture;
}

class LogoTest : public GLViewTest
{
  protected:
    void SetUp() override
    {
        GLViewTest::SetUp();
        // Expected positions are worked out from kViewWidth and kViewHeight, so the fixture's size
        // must match them.
        ASSERT_EQ(kWidth, kViewWidth);
        ASSERT_EQ(kHeight, kViewHeight);
        glViewport(0, 0, kWidth, kHeight);
        resetMatrices();
        // On the black background, any pixel the picture does not cover must read kBlack.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Checks that the picture's pixels, and only they, fill the rectangle at (left, top).
    static void expectPictureAt(int left, int top, std::array<int, 3> colour)
    {
        for (int y = top; y < top + kLogoHeight; ++y) {
            const std::array<int, 3> expected = y == top ? std::array<int, 3>{255, 255, 255} : colour;
            EXPECT_EQ(pixelAt(left, y), expected) << "row " << y;
            EXPECT_EQ(pixelAt(left + kLogoWidth - 1, y), expected) << "row " << y;
            // The columns just outside must stay black, which pins the width to exactly
            // kLogoWidth.
            EXPECT_EQ(pixelAt(left - 1, y), kBlack) << "row " << y;
            EXPECT_EQ(pixelAt(left + kLogoWidth, y), kBlack) << "row " << y;
        }
        EXPECT_EQ(pixelAt(left, top - 1), kBlack);
        EXPECT_EQ(pixelAt(left, top + kLogoHeight), kBlack);
    }

    niControls::RenderContext context;
};

struct AnchorCase
{
    int anchor;
    int left;
    int top;
};

class LogoAnchorTest : public LogoTest, public testing::WithParamInterface<AnchorCase>
{
};

} // namespace

// Anchor 3 mirrors x: the placed point is column 320 - 1 - 8 = 311, and the picture fills columns
// 305 to 310 to its left. Anchor 4 mirrors both axes.
TEST_P(LogoAnchorTest, AnchoredCornerOfPictureSitsAtPlacedPoint)
{
    const AnchorCase& expected = GetParam();
    // Green is the middle sample, so this case passes whatever the channel order is.
    LogoRender logo(solidPicture(3, {0, 200, 0, 0}), 8, 5, expected.anchor);
    EXPECT_EQ(logo.getKind(), niControls::niTBElement::KIND_IMAGE);
    EXPECT_TRUE(logo.isVisible());
    EXPECT_EQ(logo.getLayer(), niControls::iRenderer::LAYER_SCENE);
    EXPECT_EQ(logo.getId(), 0);
    logo.render(context);
    expectPictureAt(expected.left, expected.top, {0, 200, 0});
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The placed point of anchor 2 at (8, 5) is (8, H - 6); the logo lies above it.
INSTANTIATE_TEST_SUITE_P(Corners, LogoAnchorTest,
                         testing::Values(AnchorCase{1, 8, 5}, AnchorCase{2, 8, kViewHeight - 6 - kLogoHeight},
                                         AnchorCase{3, kViewWidth - 9 - kLogoWidth, 5},
                                         AnchorCase{4, kViewWidth - 9 - kLogoWidth,
                                                    kViewHeight - 6 - kLogoHeight}));

TEST_F(LogoTest, FourChannelPictureIsBlueGreenRedAlphaAndBlended)
{
    // Blue 0, green 0, red 200, alpha 255: fully opaque red.
    LogoRender logo(solidPicture(4, {0, 0, 200, 255}), 8, 5, 1);
    logo.draw();
    expectPictureAt(8, 5, {200, 0, 0});

    // Half transparent over black gives half the colour.
    LogoRender translucent(solidPicture(4, {200, 0, 0, 128}), 40, 5, 1);
    translucent.draw();
    const std::array<int, 3> blended = pixelAt(40, 6);
    EXPECT_EQ(blended[0], 0);
    EXPECT_NEAR(blended[2], 100, 2);
}

TEST_F(LogoTest, DrawsNothingForOtherChannelCountsOrEmptyPicture)
{
    // A one-channel picture and an empty one both render nothing; the empty one reports a size of
    // 0 by 0.
    LogoRender grey(solidPicture(1, {90, 0, 0, 0}), 8, 5, 1);
    LogoRender empty(niImage<unsigned char>(), 8, 5, 1);
    EXPECT_EQ(empty.getSize(), (std::array<int, 2>{0, 0}));
    grey.render(context);
    empty.render(context);
    EXPECT_EQ(countPixels([](int r, int g, int b) { return r + g + b > 0; }), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LogoTest, ProgramLogoFromItsPngDataSitsAboveBottomLeftPoint)
{
    // The frame hands the embedded logo over decoded by the project's PNG reader.
    const char* sourceDir = std::getenv("ORVANE_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    std::ifstream file(std::string(sourceDir) + "/resources/art/zantor3d_logo.png", std::ios::binary);
    niImage<unsigned char> picture;
    ASSERT_TRUE(niTypes::loadPNG(picture, file));
    ASSERT_EQ(picture.width, 133);
    ASSERT_EQ(picture.height, 40);
    ASSERT_EQ(picture.channels, 4);

    LogoRender logo(picture, 8, 5, 2);
    logo.render(context);
    // 240 - 6 - 40 = 194, so the logo's 40 rows end just above row 234, the placed point.
    const int top = kHeight - 6 - picture.height;
    int opaque = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* bgra = picture.row(y) + x * 4;
            // Only fully opaque pixels are compared, because translucent ones mix with the black
            // background.
            if (bgra[3] != 255)
                continue;
            ++opaque;
            // The picture is stored as blue, green, red, alpha, and the screen is read back as
            // red, green, blue.
            const std::array<int, 3> expected{bgra[2], bgra[1], bgra[0]};
            ASSERT_EQ(pixelAt(8 + x, top + y), expected) << "logo pixel " << x << "," << y;
        }
    }
    // This keeps a logo with almost no opaque pixels from passing on a near-empty check.
    EXPECT_GT(opaque, 100);
}

TEST_F(LogoTest, ElementNotAnchoredToScreenHangsAboveProjectedPoint)
{
    LogoRender logo(solidPicture(3, {0, 0, 0, 0}), 0, 0, 1);
    logo.setScreenAnchored(false);
    logo.setPosition({0.5f, -0.5f, 0.0f});
    // Identity matrices: (0.5, -0.5) is at window (240, 60), row 179 from the top.
    const niControls::niTBRect rect = logo.getRect();
    // The rect counts rows from the top: its bottom is the projected row and its top is four rows
    // above, so the picture hangs over the point.
    EXPECT_EQ(rect.left, 240);
    EXPECT_EQ(rect.right, 240 + kLogoWidth);
    EXPECT_EQ(rect.bottom, 179);
    EXPECT_EQ(rect.top, 179 - kLogoHeight);
}

TEST_F(LogoTest, FrameAddsLogoToRendererCollectionAsSceneRenderer)
{
    auto logo = std::make_shared<LogoRender>(solidPicture(3, {0, 200, 0, 0}), 8, 5, 2);
    // addRenderer returns the id it assigned, and the logo then reports that same id.
    const int id = view().getRendererCollection().addRenderer(logo);
    EXPECT_EQ(logo->getId(), id);
    niControls::niRendererCollection::RendererList renderers;
    view().getRendererCollection().collectRenderers(renderers, 1);
    ASSERT_FALSE(renderers.empty());
    for (const auto& renderer : renderers)
        renderer->render(context);
    // Anchor 2 at (8, 5) covers rows 230 to 233, as in the Corners case.
    expectPictureAt(8, kHeight - 6 - kLogoHeight, {0, 200, 0});
}
