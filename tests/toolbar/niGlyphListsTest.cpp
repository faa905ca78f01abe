/*
 * Tests the per-font glyph display lists and niDraw3DText on a GL test window. The fixture clears
 * to white and draws black with lighting and texturing off, so darkPixels counts ink. One test
 * runs with no context at all; the others check which list names each font takes, where text lands
 * relative to its raster position, and that spaces and code 255 leave no ink.
 */
#include "toolbar/niGlyphLists.h"

#include "GLPixels.h"
#include "tests/view/GLTestWindow.h"
#include "toolbar/niFont.h"

#include <GL/gl.h>

using niControls::niGetGlyphLists;
using niControls::niGlyphLists;

namespace {

class GlyphListsTest : public GLViewTest
{
  protected:
    void SetUp() override
    {
        GLViewTest::SetUp();
        glViewport(0, 0, kWidth, kHeight);
        resetMatrices();
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.0f, 0.0f, 0.0f);
    }

    static int darkPixels()
    {
        // 384 is half of the largest sum, 3 x 255 rounded up, so any pixel darker than mid grey
        // counts as ink.
        return countPixels([](int r, int g, int b) { return r + g + b < 384; });
    }
};

} // namespace

// Runs before any GL context exists in this process.
TEST(GlyphListsWithoutContextTest, NoListsAndNoTextWithoutCurrentContext)
{
    EXPECT_EQ(niGetGlyphLists(niControls::niMakeFont("Arial", 12)), nullptr);
    // Without a context no lists can be made, and drawing text must return quietly.
    niControls::niDraw3DText("x", 0.0f, 0.0f, 0.0f);
}

TEST_F(GlyphListsTest, EachFontTakesItsOwnRunOfNamesOnce)
{
    const wxFont labelFont = niControls::niMakeFont("Arial", 14);
    const wxFont otherFont = niControls::niMakeFont("Arial", 20);
    const niGlyphLists* first = niGetGlyphLists(labelFont);
    const niGlyphLists* second = niGetGlyphLists(otherFont);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each font takes a run of 256 names: the first gets 2000 to 2255, the second starts at 2000 +
    // 256 = 2256.
    EXPECT_EQ(first->firstName, 2000u);
    EXPECT_EQ(second->firstName, 2256u);
    // Asking again for an equal font returns the same lists instead of taking a third run.
    EXPECT_EQ(niGetGlyphLists(niControls::niMakeFont("Arial", 14)), first);
    for (unsigned code : {0u, 32u, 120u, 254u}) {
        EXPECT_TRUE(glIsList(2000 + code)) << code;
        EXPECT_TRUE(glIsList(2256 + code)) << code;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlyphListsTest, TextStartsAtRasterPositionOnItsBaseline)
{
    niControls::niDraw3DText("xyz", 0.0f, 0.0f, 0.0f);
    const int all = darkPixels();
    EXPECT_GT(all, 20);
    // Nothing left of the raster position at the centre.
    glViewport(0, 0, kWidth / 2, kHeight);
    EXPECT_EQ(darkPixels(), 0);
    // Only the tail of "y" reaches below the baseline.
    glViewport(0, 0, kWidth, kHeight / 2);
    const int belowBaseline = darkPixels();
    EXPECT_GT(belowBaseline, 0);
    // The part below the baseline must be under a quarter of all ink.
    EXPECT_LT(belowBaseline * 4, all);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlyphListsTest, SpacesAdvanceAndCodesAbove254DrawNothing)
{
    // Byte 255 twice, then three spaces: neither leaves any ink.
    niControls::niDraw3DText("\xff\xff", 0.0f, 0.0f, 0.0f);
    niControls::niDraw3DText("   ", 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(darkPixels(), 0);

    niControls::niDraw3DText("x", 0.0f, 0.0f, 0.0f);
    const int plain = darkPixels();
    // Clears so the second count measures only the next text.
    glClear(GL_COLOR_BUFFER_BIT);
    niControls::niDraw3DText("\xffx", 0.0f, 0.0f, 0.0f);
    // A leading code 255 must not add ink to the "x" after it.
    EXPECT_EQ(darkPixels(), plain);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
