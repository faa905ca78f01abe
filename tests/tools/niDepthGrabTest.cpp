/*
 * Checks niGrabDepth, which copies the depth buffer of the current viewport, or of a rectangle
 * inside it, into a one-channel float image whose first row is the top window row. Each case draws
 * the top-right quarter at a known depth. It then compares every grabbed pixel with expectedDepth
 * at the matching window pixel, with y growing downwards. Rectangle corners are measured from the
 * viewport's top-left, may come in either order and may reach the viewport's far edge. A corner
 * beyond that edge makes the grab return false and leave the image empty, while a zero-sized
 * rectangle in a non-empty viewport throws std::invalid_argument.
 */
#include "GLPixelWindow.h"

#include "tools/niDepthGrab.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

using niTypes::niGrabDepth;
using niTypes::niImage;

namespace {

constexpr int kSize = GLPixelWindow::kSize;
// The window's projection maps z = 5 to the window depth 0.25; the clear depth is 1.
constexpr float kQuadDepth = 0.25f;
constexpr float kClearDepth = 1.0f;

class DepthGrabTest : public GLPixelTest
{
  protected:
    // Clears the depth to 1 and draws the top-right quarter of the viewport (window pixels
    // x >= kSize / 2, y < kSize / 2 with y growing downwards) at the depth kQuadDepth.
    void drawQuarter()
    {
        window().beginFrame();
        // Depth is only written while the depth test is on, so without this the quad would leave
        // the cleared depth of 1 everywhere.
        glEnable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glVertex3f(0.0f, 0.0f, 5.0f);
        glVertex3f(1.0f, 0.0f, 5.0f);
        glVertex3f(1.0f, 1.0f, 5.0f);
        glVertex3f(0.0f, 1.0f, 5.0f);
        glEnd();
        glDisable(GL_DEPTH_TEST);
        // Makes the drawing complete before niGrabDepth reads the buffer.
        glFinish();
    }

    static float expectedDepth(int x, int y)
    {
        // Window coordinates with y down: pixel (kSize - 1, 0), the top-right corner, lies in the
        // quad, while pixel (0, 0) does not.
        return x >= kSize / 2 && y < kSize / 2 ? kQuadDepth : kClearDepth;
    }

    // Compares every pixel of a grab whose first pixel is the window pixel (left, top).
    static void expectWindowPart(const niImage<float>& image, int left, int top)
    {
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image.channels, 1);
        // The grab is expected to pack its rows with no padding and to count size in floats, so
        // that row() covers exactly width x height values.
        EXPECT_EQ(image.rowLength, image.width);
        EXPECT_EQ(image.size, image.width * image.height);
        // Mismatches are counted rather than asserted one by one, so a wrong grab reports one
        // total instead of one failure per pixel.
        int wrong = 0;
        for (int row = 0; row < image.height; ++row) {
            for (int column = 0; column < image.width; ++column) {
                if (image.row(row)[column] != expectedDepth(left + column, top + row))
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

struct RectangleCase
{
    const char* name;
    int x0;
    int y0;
    int x1;
    int y1;
};

class DepthRectangleTest : public DepthGrabTest, public testing::WithParamInterface<RectangleCase>
{
};

} // namespace

TEST_F(DepthGrabTest, WholeViewportComesTopRowFirst)
{
    drawQuarter();
    niImage<float> image;
    ASSERT_TRUE(niGrabDepth(image));
    EXPECT_EQ(image.width, kSize);
    EXPECT_EQ(image.height, kSize);
    // Row 0 is the top row: its right end is inside the quad, while the right end of the last row
    // keeps the cleared depth.
    EXPECT_EQ(image.row(0)[kSize - 1], kQuadDepth);
    EXPECT_EQ(image.row(kSize - 1)[kSize - 1], kClearDepth);
    expectWindowPart(image, 0, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DepthGrabTest, ViewportAwayFromTheCornerGrabsItsOwnPixels)
{
    drawQuarter();
    // GL counts viewport y from the bottom: this viewport's lowest row is kSize / 4 up and it is
    // kSize / 2 high, so its top is window row kSize - kSize / 4 - kSize / 2 = kSize / 4 counted
    // from the top, which is where expectWindowPart starts.
    glViewport(kSize / 2, kSize / 4, kSize / 2, kSize / 2);
    niImage<float> image;
    const bool whole = niGrabDepth(image);
    niImage<float> corner;
    // (0, 0) to (2, 2) is the viewport's top-left 2 x 2 block, which is the window pixels from
    // (kSize / 2, kSize / 4).
    const bool part = niGrabDepth(corner, 0, 0, 2, 2);
    // The full viewport is set back before the ASSERTs, which would return early and leave the
    // half-size viewport in place.
    glViewport(0, 0, kSize, kSize);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(part);
    EXPECT_EQ(image.width, kSize / 2);
    EXPECT_EQ(image.height, kSize / 2);
    expectWindowPart(image, kSize / 2, kSize / 4);
    expectWindowPart(corner, kSize / 2, kSize / 4);
}

TEST_P(DepthRectangleTest, GrabsThePixelsBetweenTheCorners)
{
    const RectangleCase& c = GetParam();
    drawQuarter();
    niImage<float> image;
    ASSERT_TRUE(niGrabDepth(image, c.x0, c.y0, c.x1, c.y1));
    EXPECT_EQ(image.width, std::abs(c.x1 - c.x0));
    EXPECT_EQ(image.height, std::abs(c.y1 - c.y0));
    // The grab starts at the smaller corner whatever order the corners come in, so CornersSwapped
    // yields the same 16 x 24 block from (24, 20) as AcrossTheQuarterEdges.
    expectWindowPart(image, std::min(c.x0, c.x1), std::min(c.y0, c.y1));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Corners equal to kSize are accepted as the far edge: BottomRightPixel, from (kSize, kSize) to
// (kSize - 1, kSize - 1), grabs the single window pixel (kSize - 1, kSize - 1), and
// TopRowOfTheQuarter grabs a strip kSize / 2 wide and one row high.
INSTANTIATE_TEST_SUITE_P(Corners, DepthRectangleTest,
                         testing::Values(RectangleCase{"WholeViewport", 0, 0, kSize, kSize},
                                         RectangleCase{"AcrossTheQuarterEdges", 24, 20, 40, 44},
                                         RectangleCase{"CornersSwapped", 40, 44, 24, 20},
                                         RectangleCase{"BottomRightPixel", kSize, kSize, kSize - 1,
                                                       kSize - 1},
                                         RectangleCase{"TopRowOfTheQuarter", kSize / 2, 0, kSize, 1}),
                         [](const testing::TestParamInfo<RectangleCase>& test) { return test.param.name; });

TEST_F(DepthGrabTest, CornerOutsideTheViewportIsRejected)
{
    drawQuarter();
    niImage<float> image;
    // Each call has one corner just outside the viewport, at -1 or at kSize + 1.
    EXPECT_FALSE(niGrabDepth(image, -1, 0, 8, 8));
    EXPECT_FALSE(niGrabDepth(image, 0, 0, kSize + 1, 8));
    EXPECT_FALSE(niGrabDepth(image, 0, kSize + 1, 8, 8));
    EXPECT_TRUE(image.empty());
}

TEST_F(DepthGrabTest, EmptyViewportOrRectangle)
{
    drawQuarter();
    niImage<float> image;
    // A zero-width rectangle inside a non-empty viewport is treated as a caller error and throws
    // instead of returning false.
    EXPECT_THROW(niGrabDepth(image, 8, 8, 8, 16), std::invalid_argument);
    EXPECT_TRUE(image.empty());
    glViewport(0, 0, 0, kSize);
    // With a zero-width viewport both forms return false, even the rectangle that is itself
    // zero-width.
    EXPECT_FALSE(niGrabDepth(image));
    EXPECT_FALSE(niGrabDepth(image, 0, 0, 0, 8));
    glViewport(0, 0, kSize, kSize);
    EXPECT_TRUE(image.empty());
}
