#include "GLPixelWindow.h"

#include "tools/niSphereObject.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using niControls::niSphereObject;
using niControls::RenderContext;
using niControls::RenderSettings;

namespace {

class SphereDrawTest : public GLPixelTest
{
  protected:
    // A white brush of radius 0.5 about the origin, set up the way the surface tools draw it.
    void SetUp() override
    {
        GLPixelTest::SetUp();
        ASSERT_TRUE(sphere.build(0.5f, 30, 30, {0, 0, 0}));
        sphere.getRenderSettings().backfaceMode = RenderSettings::BACKFACE_SHOW;
        sphere.setSurfaceColour(255, 255, 255);
        sphere.setDepthSorted(true);
    }

    void draw(int alpha, bool sceneComplete)
    {
        sphere.setAlpha(alpha);
        window().beginFrame();
        RenderContext context;
        context.sceneComplete = sceneComplete;
        sphere.render(context);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // An opaque red square behind the sphere's centre, drawn with the depth state as left.
    static void drawSquareBehind()
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glColor3ub(255, 0, 0);
        glBegin(GL_QUADS);
        glVertex3f(-0.2f, -0.2f, -0.8f);
        glVertex3f(0.2f, -0.2f, -0.8f);
        glVertex3f(0.2f, 0.2f, -0.8f);
        glVertex3f(-0.2f, 0.2f, -0.8f);
        glEnd();
    }

    niSphereObject sphere;
};

} // namespace

TEST_F(SphereDrawTest, OpaqueSphereCoversItsDisc)
{
    draw(255, true);
    window().readPixels();
    EXPECT_TRUE(near(window().at(0.01f, 0.01f), 255, 255, 255, 12));
    EXPECT_FALSE(isBackground(window().at(0.45f, 0.0f)));
    EXPECT_FALSE(isBackground(window().at(0.0f, -0.45f)));
    EXPECT_TRUE(isBackground(window().at(0.56f, 0.0f)));
    EXPECT_TRUE(isBackground(window().at(0.4f, 0.4f)));
    // A disc of radius 0.5 in a 2 x 2 view of 64 x 64 pixels: about 804 pixels.
    const int covered = GLPixelWindow::kSize * GLPixelWindow::kSize - window().count(isBackground);
    EXPECT_GT(covered, 740);
    EXPECT_LT(covered, 870);
}

TEST_F(SphereDrawTest, TranslucentSphereShowsTheBackground)
{
    draw(100, false);
    window().readPixels();
    const Pixel centre = window().at(0.01f, 0.01f);
    EXPECT_GT(centre.r, 60);
    EXPECT_LT(centre.r, 250);
    EXPECT_GT(centre.b, centre.r + 4);
}

TEST_F(SphereDrawTest, DepthWritesOnlyOnceTheSceneIsComplete)
{
    for (const bool complete : {false, true}) {
        draw(255, complete);
        GLint depthFunc = 0;
        GLboolean depthWrites = GL_FALSE;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthFunc, GL_LEQUAL);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(depthWrites == GL_TRUE, complete);

        drawSquareBehind();
        window().readPixels();
        // Without depth writes the square behind the sphere is drawn over it.
        EXPECT_EQ(near(window().at(0.01f, 0.01f), 255, 0, 0, 2), !complete) << "complete " << complete;
        glDepthMask(GL_TRUE);
    }
}
