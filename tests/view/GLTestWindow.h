#pragma once

#include "view/niRenderWindow.h"

#include <gtest/gtest.h>

#include <memory>

class wxFrame;
class wxGLCanvas;
class wxGLContext;

// A shown frame with a GL canvas and a current GL context, and a render window drawing
// through them.
class GLTestWindow
{
  public:
    GLTestWindow(int width, int height);
    ~GLTestWindow();

    bool isReady() const { return ready; }
    niControls::niRenderWindow& view() { return *renderWindow; }
    wxGLCanvas& canvas() { return *glCanvas; }

  private:
    wxFrame* frame = nullptr;
    wxGLCanvas* glCanvas = nullptr;
    std::unique_ptr<wxGLContext> context;
    std::unique_ptr<niControls::niRenderWindow> renderWindow;
    bool ready = false;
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
