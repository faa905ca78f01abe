/*
 * Draws into a GL window twice kSize square and reads back the lower-left kSize by kSize area for
 * pixel checks. beginFrame must run before drawing: it makes the context current, clears to
 * kBackground, sets a -1..1 orthographic projection and diffuse-only lights from front and,
 * optionally, back. readPixels after drawing copies the back buffer into pixels as RGB bytes,
 * which at and count then query. GLPixelTest shares one window across a suite and fails each test
 * when no context is ready.
 */
#include "GLPixelWindow.h"

#include <GL/gl.h>
#include <wx/glcanvas.h>

#include <cmath>
#include <cstdlib>

// Each channel may differ from the target by at most tolerance.
bool near(const Pixel& p, int r, int g, int b, int tolerance)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

GLPixelWindow::GLPixelWindow() : window("tools test", 2 * kSize, 2 * kSize) {}

void GLPixelWindow::beginFrame(bool backLight)
{
    glContext()->SetCurrent(*canvas());
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const GLfloat white[4] = {1, 1, 1, 0};
    const GLfloat none[4] = {0, 0, 0, 0};
    // A w of 0 makes both lights directional, along +z and -z.
    const GLfloat front[4] = {0, 0, 1, 0};
    const GLfloat back[4] = {0, 0, -1, 0};
    // With ambient and specular at zero, lit colour comes from diffuse light alone.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glEnable(GL_LIGHTING);
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_DIFFUSE, white);
        glLightfv(light, GL_SPECULAR, none);
        glLightfv(light, GL_AMBIENT, none);
    }
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, front);
    glLightfv(GL_LIGHT1, GL_POSITION, back);
    if (backLight)
        glEnable(GL_LIGHT1);
    else
        glDisable(GL_LIGHT1);
}

void GLPixelWindow::readPixels()
{
    glFinish();
    // Three bytes per pixel; pack alignment 1 stops rows from being padded to 4 bytes.
    pixels.assign(3 * kSize * kSize, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
}

Pixel GLPixelWindow::at(float x, float y) const
{
    // Maps -1..1 onto 0..kSize, so x=0 gives column kSize/2; row 0 is the bottom row, and
    // pixels.at throws for positions outside the read area.
    const int column = static_cast<int>(std::floor((x + 1.0f) * kSize / 2.0f));
    const int row = static_cast<int>(std::floor((y + 1.0f) * kSize / 2.0f));
    const unsigned char* p = &pixels.at(3 * (row * kSize + column));
    return {p[0], p[1], p[2]};
}

int GLPixelWindow::count(const std::function<bool(const Pixel&)>& test) const
{
    int n = 0;
    // Steps one RGB triple at a time and ignores a trailing partial one.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        if (test(Pixel{pixels[i], pixels[i + 1], pixels[i + 2]}))
            ++n;
    }
    return n;
}

GLPixelWindow* GLPixelTest::shared = nullptr;

void GLPixelTest::SetUpTestSuite()
{
    // Created once per suite and deleted in TearDownTestSuite.
    if (!shared)
        shared = new GLPixelWindow;
}

void GLPixelTest::TearDownTestSuite()
{
    delete shared;
    shared = nullptr;
}

void GLPixelTest::SetUp()
{
    ASSERT_TRUE(shared && shared->isReady()) << "no current GL context";
}

bool GLPixelTest::isBackground(const Pixel& p)
{
    // Background means within 2 of kBackground on every channel.
    return near(p, GLPixelWindow::kBackground[0], GLPixelWindow::kBackground[1],
                GLPixelWindow::kBackground[2], 2);
}
