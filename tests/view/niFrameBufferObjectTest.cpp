/*
 * Tests the offscreen frame buffer inside the GL test window. It checks that pixels read back top
 * row first in blue-green-red byte order, with optional alpha, and that a caller's image is
 * reshaped to fit. It also checks that the colour texture holds the same picture, that depth
 * testing works only when a depth buffer was requested, and that a zero-width buffer cannot be
 * read. Every test draws through beginDrawing, which binds the target and sets a pixel-exact
 * projection. The target is unbound before reading.
 */
#include "view/niFrameBufferObject.h"
#include "GLTestWindow.h"

#include <GL/gl.h>

#include <stdexcept>

using niControls::niFrameBufferObject;
using niTypes::niImage;

namespace {

constexpr int kW = 64;
constexpr int kH = 32;

class FrameBufferObjectTest : public GLViewTest
{
  protected:
    // Binds target and maps GL coordinates to its pixels, y growing upwards.
    static void beginDrawing(niFrameBufferObject& target)
    {
        target.bind();
        glViewport(0, 0, kW, kH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // GL units equal pixels with the origin at the bottom left, so glRectf(x0,y0,x1,y1) fills
        // exactly those pixels.
        glOrtho(0, kW, 0, kH, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Green everywhere, a translucent red top-left quadrant and a blue bottom-right pixel.
    static void drawKnownPicture(niFrameBufferObject& target)
    {
        beginDrawing(target);
        // Depth testing and blending are off so the rectangles replace the clear colour, and red's
        // alpha of 0.2 is stored unblended as 51 (0.2 × 255).
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 0, 0, 0.2f);
        // Spans x 0..kW/2 and y kH/2..kH. Because y grows upwards, that is the top-left quadrant.
        glRectf(0, kH / 2, kW / 2, kH);
        glColor4f(0, 0, 1, 1);
        // A single pixel at GL (kW-1, 0), which is the bottom-right corner.
        glRectf(kW - 1, 0, kW, 1);
        target.unbind();
    }

    static void expectPixel(const niImage<unsigned char>& picture, int x, int y,
                            std::initializer_list<int> expected)
    {
        // Each pixel takes channels bytes, starting at the given row's start.
        const unsigned char* pixel = picture.row(y) + picture.channels * x;
        int i = 0;
        for (int value : expected)
            EXPECT_EQ(pixel[i++], value) << "pixel " << x << "," << y << " byte " << i - 1;
    }
};

} // namespace

TEST_F(FrameBufferObjectTest, ReadsBackTopRowFirstInBlueGreenRedOrder)
{
    // Clears any pending error so the check after construction sees only errors raised by creating
    // the target.
    glGetError();
    niFrameBufferObject target(kW, kH, niFrameBufferObject::KIND_TEXTURE, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(target.getWidth(), kW);
    EXPECT_EQ(target.getHeight(), kH);
    drawKnownPicture(target);

    const auto colour = target.readPixels(false);
    ASSERT_EQ(colour->channels, 3);
    ASSERT_EQ(colour->width, kW);
    ASSERT_EQ(colour->height, kH);
    // Read row 0 is the top of the picture, so (0,0) lies in the red quadrant. In blue-green-red
    // order, red is {0,0,255}.
    expectPixel(*colour, 0, 0, {0, 0, 255});
    // (31,15) is the last pixel inside the red quadrant. (32,0) and (0,16) fall just outside it.
    expectPixel(*colour, kW / 2 - 1, kH / 2 - 1, {0, 0, 255});
    expectPixel(*colour, kW / 2, 0, {0, 255, 0});
    expectPixel(*colour, 0, kH / 2, {0, 255, 0});
    // GL's bottom row is the last read row, so the blue pixel appears at (kW-1, kH-1) as
    // {255,0,0}.
    expectPixel(*colour, kW - 1, kH - 1, {255, 0, 0});

    const auto withAlpha = target.readPixels(true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(withAlpha->channels, 4);
    expectPixel(*withAlpha, 0, 0, {0, 0, 255, 51});
    expectPixel(*withAlpha, kW / 2, 0, {0, 255, 0, 255});
    expectPixel(*withAlpha, kW - 1, kH - 1, {255, 0, 0, 255});
    expectPixel(*withAlpha, kW - 2, kH - 1, {0, 255, 0, 255});
}

TEST_F(FrameBufferObjectTest, ReadingReshapesTheGivenPicture)
{
    niFrameBufferObject target(kW, kH, niFrameBufferObject::KIND_TEXTURE, false);
    drawKnownPicture(target);
    // Starts as a mismatched 5×7 image with 4 channels and a row length of 20. Reading must
    // replace its shape entirely, making rowLength 3 × kW.
    niImage<unsigned char> picture(5, 7, 4, 20);
    target.readPixels(picture, false);
    EXPECT_EQ(picture.width, kW);
    EXPECT_EQ(picture.height, kH);
    EXPECT_EQ(picture.channels, 3);
    EXPECT_EQ(picture.rowLength, 3 * kW);
    expectPixel(picture, 0, 0, {0, 0, 255});
    target.readPixels(picture, true);
    EXPECT_EQ(picture.channels, 4);
    expectPixel(picture, 0, 0, {0, 0, 255, 51});
}

TEST_F(FrameBufferObjectTest, TheColourTextureHoldsThePicture)
{
    niFrameBufferObject target(kW, kH, niFrameBufferObject::KIND_TEXTURE, true);
    drawKnownPicture(target);
    ASSERT_NE(target.getColourTexture(), 0u);
    std::vector<unsigned char> texels(4 * kW * kH);
    glBindTexture(GL_TEXTURE_2D, target.getColourTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Texture rows run bottom up: the last row is the top of the picture.
    const unsigned char* topLeft = texels.data() + 4 * kW * (kH - 1);
    // glGetTexImage returns RGBA order, so red comes first here, unlike the blue-green-red
    // readback.
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_EQ(topLeft[1], 0);
    EXPECT_EQ(topLeft[3], 51);
}

TEST_F(FrameBufferObjectTest, OnlyABufferWithDepthKeepsTheNearerSurface)
{
    for (bool depth : {true, false}) {
        niFrameBufferObject target(kW, kH, niFrameBufferObject::KIND_TEXTURE, depth);
        beginDrawing(target);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // With depth cleared to 1, GL_LESS keeps whichever fragment has the smaller window depth.
        glDepthFunc(GL_LESS);
        // The red quad, drawn first, lies nearer the viewer than the blue one.
        for (float z : {0.5f, -0.5f}) {
            glColor3f(z > 0 ? 1 : 0, 0, z > 0 ? 0 : 1);
            glBegin(GL_QUADS);
            glVertex3f(0, 0, z);
            glVertex3f(kW, 0, z);
            glVertex3f(kW, kH, z);
            glVertex3f(0, kH, z);
            glEnd();
        }
        glDisable(GL_DEPTH_TEST);
        target.unbind();
        const auto picture = target.readPixels(false);
        // In blue-green-red bytes, {0,0,255} is red. With a depth buffer, the nearer red quad
        // survives; without one, the later blue quad overwrites it and reads as {255,0,0}.
        expectPixel(*picture, 3, 3,
                    depth ? std::initializer_list<int>{0, 0, 255} : std::initializer_list<int>{255, 0, 0});
    }
}

TEST_F(FrameBufferObjectTest, ABufferWithoutPixelsCannotBeRead)
{
    // A zero width lets construction succeed, but reading fails when niImage is created with an
    // invalid size.
    niFrameBufferObject target(0, kH, niFrameBufferObject::KIND_TEXTURE, false);
    niImage<unsigned char> picture;
    try {
        target.readPixels(picture, false);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "niImage::create - invalid image size");
    }
}
