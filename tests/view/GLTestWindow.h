#pragma once

#include "tests/support/ShownGLCanvas.h"
#include "view/niRenderWindow.h"

#include <gtest/gtest.h>

#include <memory>

// A shown frame with a GL canvas and a current GL context, and a render window drawing
// through them.
class GLTestWindow
{
  public:
    GLTestWindow(int width, int height);

    bool isReady() const { return window.isReady(); }
    niControls::niRenderWindow& view() { return *renderWindow; }
    wxGLCanvas& canvas() { return *window.canvas(); }

  private:
    OrvaneTests::ShownGLCanvas window;
    // Destroyed before the canvas and context it draws through.
    std::unique_ptr<niControls::niRenderWindow> renderWindow;
};

// Tests that need a render window with a real GL context of 320 x 240 pixels.
class GLViewTest : public testing::Test
{
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override;
    void TearDown() override { window.reset(); }

    niControls::niRenderWindow& view() { return window->view(); }

    std::unique_ptr<GLTestWindow> window;
};
