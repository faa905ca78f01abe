/*
 * Builds a shown GL frame and a render window drawing through it, fresh for each GLViewTest.
 */
#include "GLTestWindow.h"

GLTestWindow::GLTestWindow(int width, int height)
    : window("view test", width, height), renderWindow(std::make_unique<niControls::niRenderWindow>())
{
    renderWindow->setCanvas(window.canvas(), window.context());
}

void GLViewTest::SetUp()
{
    window = std::make_unique<GLTestWindow>(kWidth, kHeight);
    ASSERT_TRUE(window->isReady()) << "no current GL context";
}
