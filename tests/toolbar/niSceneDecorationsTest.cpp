/*
 * Tests the scene decorations in a GL test window: the gradient background, the front and back
 * lights, the grid, the axes and the centre marker at the picked point, and the niSceneDecorations
 * bundle that renders them together and hands its render settings to its light. Each test builds
 * its own decoration objects and uses a default RenderContext, then reads GL state or counts
 * pixels of a colour.
 */
#include "toolbar/niSceneDecorations.h"
#include "toolbar/niAxis.h"

#include "GLPixels.h"
#include "tests/view/GLTestWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>

using niControls::niBackground;
using niControls::niLight;
using niControls::niSceneDecorations;
using niControls::RenderContext;
using niControls::RenderSettings;

namespace {

class DecorationsTest : public GLViewTest
{
  protected:
    void SetUp() override
    {
        GLViewTest::SetUp();
        glViewport(0, 0, kWidth, kHeight);
        resetMatrices();
    }

    // Looks down the z axis at the origin from 300 units away.
    static void lookAtOriginFromAbove()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A 45-degree field of view with the window's aspect, 640 / 480, and near and far planes
        // at 1 and 1000.
        gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 1.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0.0, 0.0, 300.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    }

    // Pixels of the x axis and the marker's x arm; the background is grey throughout.
    static int redPixels()
    {
        return countPixels([](int r, int g, int b) { return r > 150 && g < 80 && b < 80; });
    }

    // Reads the enable flag straight from GL, so it shows what the last render left switched on.
    static bool isLit(GLenum light) { return glIsEnabled(light) == GL_TRUE; }

    RenderContext context;
};

} // namespace

TEST_F(DecorationsTest, BackgroundFadesFromBottomToTopColourAndKeepsMatrices)
{
    // A projection unlike the reset one, so the comparison after rendering proves the background
    // puts it back.
    glMatrixMode(GL_PROJECTION);
    glOrtho(-5.0, 5.0, -5.0, 5.0, -1.0, 1.0);
    GLdouble before[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    glMatrixMode(GL_MODELVIEW);

    niBackground background;
    background.render(context);

    // pixelAt counts rows from the top: the bottom row must be near black, the middle near 128 and
    // the top near white.
    const std::array<int, 3> bottom = pixelAt(kWidth / 2, kHeight - 1);
    const std::array<int, 3> middle = pixelAt(kWidth / 2, kHeight / 2);
    const std::array<int, 3> top = pixelAt(kWidth / 2, 0);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_LE(bottom[channel], 2);
        EXPECT_NEAR(middle[channel], 128, 3);
        EXPECT_GE(top[channel], 253);
    }
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    // Depth testing must be on again after the background has drawn.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLdouble after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], before[i]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DecorationsTest, BackLightShinesFromOppositeSideUnlessBackFacesAreBlack)
{
    struct Case
    {
        int backfaceMode;
        bool backLight;
    };
    // Showing and culling back faces both need the back light; black back faces switch it off.
    for (const Case& c :
         {Case{RenderSettings::BACKFACE_SHOW, true}, Case{RenderSettings::BACKFACE_CULL, true},
          Case{RenderSettings::BACKFACE_BLACK, false}}) {
        niLight light;
        RenderSettings settings;
        settings.backfaceMode = c.backfaceMode;
        light.setRenderSettings(settings);
        // A w of 0 makes this a direction. The back light must point the other way, so (0.6, 0,
        // 0.8) becomes (-0.6, 0, -0.8).
        light.setPosition({0.6f, 0.0f, 0.8f, 0.0f});
        light.render(context);
        EXPECT_TRUE(isLit(GL_LIGHTING));
        EXPECT_TRUE(isLit(GL_LIGHT0));
        EXPECT_EQ(isLit(GL_LIGHT1), c.backLight) << "back-face mode " << c.backfaceMode;
        EXPECT_EQ(light.isBackLightOn(), c.backLight);
        if (c.backLight) {
            GLfloat position[4];
            glGetLightfv(GL_LIGHT1, GL_POSITION, position);
            EXPECT_FLOAT_EQ(position[0], -0.6f);
            EXPECT_FLOAT_EQ(position[1], 0.0f);
            EXPECT_FLOAT_EQ(position[2], -0.8f);
            EXPECT_FLOAT_EQ(position[3], 0.0f);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DecorationsTest, LightShinesAlongTheViewWithTheWindowsSettings)
{
    // Turns the model 90 degrees about x and then 30 degrees about z before the decorations
    // render.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    niSceneDecorations decorations;
    RenderSettings settings;
    settings.backfaceMode = RenderSettings::BACKFACE_CULL;
    decorations.setRenderSettings(settings);
    decorations.render(context);

    EXPECT_EQ(decorations.getLight()->getRenderSettings(), settings);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    // Light 0 still reads (0, 0, 1, 0) in eye coordinates, so it shines along the view axis
    // instead of turning with the model.
    EXPECT_NEAR(position[0], 0.0f, 1e-6f);
    EXPECT_NEAR(position[1], 0.0f, 1e-6f);
    EXPECT_NEAR(position[2], 1.0f, 1e-6f);
    EXPECT_EQ(position[3], 0.0f);
    // Culling back faces keeps the back light on, as in the light test above.
    EXPECT_TRUE(isLit(GL_LIGHT1));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // After rendering, the clear colour's alpha is 0.
    EXPECT_EQ(clear[3], 0.0f);
}

TEST_F(DecorationsTest, GridSwitchHidesGridAxesAndCentreMarkerTogether)
{
    niSceneDecorations decorations;
    EXPECT_TRUE(decorations.isGridVisible());
    lookAtOriginFromAbove();
    decorations.render(context);
    EXPECT_GT(redPixels(), 0);
    // Grid lines are the equal-channel greys from 110 to 120.
    const int gridLines =
        countPixels([](int r, int g, int b) { return r == g && g == b && r >= 110 && r <= 120; });

    decorations.setGridVisible(false);
    EXPECT_FALSE(decorations.getGrid()->isRenderable());
    EXPECT_FALSE(decorations.getAxis()->isRenderable());
    // A valid picked point away from the origin would draw the marker, so no red afterwards shows
    // that it is hidden as well.
    context.pickedPoint = {-50.0f, -50.0f, 0.0f};
    context.pointValid = true;
    decorations.render(context);
    EXPECT_EQ(redPixels(), 0);
    const int withoutGrid =
        countPixels([](int r, int g, int b) { return r == g && g == b && r >= 110 && r <= 120; });
    // Switching the grid off must take away more than 1000 grid-grey pixels.
    EXPECT_GT(gridLines, withoutGrid + 1000);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DecorationsTest, AxisDrawsCentreMarkerOnlyAtValidPickedPoint)
{
    niSceneDecorations decorations;
    lookAtOriginFromAbove();
    // Off the origin, so the marker's red arm does not fall on the red x axis.
    context.pickedPoint = {-50.0f, -50.0f, 0.0f};
    context.pointValid = false;
    decorations.render(context);
    const int axesOnly = redPixels();

    context.pointValid = true;
    decorations.render(context);
    // The marker adds red pixels only once the point is valid.
    EXPECT_GT(redPixels(), axesOnly);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DecorationsTest, CentreMarkerKeepsItsSphereWhenZoomedIn)
{
    // Five units away a unit spans some 60 pixels: the sphere is a few pixels wide.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    // A blue clear keeps the sphere's greys apart from the background.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    niControls::niAxis axis;
    // At about 60 pixels a unit, (-1, -1) puts the marker some 60 pixels from each axis.
    context.pickedPoint = {-1.0f, -1.0f, 0.0f};
    context.pointValid = true;
    axis.render(context);
    // The sphere's grey is near 77 in every channel, within 15.
    const int grey = countPixels([](int r, int g, int b) {
        return std::abs(r - 77) < 15 && std::abs(g - 77) < 15 && std::abs(b - 77) < 15;
    });
    EXPECT_GT(grey, 4);
}
