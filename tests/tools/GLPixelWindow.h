#pragma once

#include "tests/support/ShownGLCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// An RGB pixel read back from the frame buffer.
struct Pixel
{
    int r = 0;
    int g = 0;
    int b = 0;
};

bool near(const Pixel& p, int r, int g, int b, int tolerance = 8);

// A shown frame with a GL canvas and its context, made current. Draws into a square viewport
// of kSize pixels that shows [-1, 1]^2 of the x-y plane, looking down the z axis.
class GLPixelWindow
{
  public:
    static constexpr int kSize = 64;

    GLPixelWindow();

    bool isReady() const { return window.isReady(); }
    wxGLCanvas* canvas() const { return window.canvas(); }
    wxGLContext* glContext() const { return window.context(); }

    // Makes the context current and starts a frame: clears to the background colour, sets the
    // orthographic projection, the identity model-view and a directional light shining along
    // -z; with backLight a second one shines along +z onto faces turned away (as the view's
    // light does unless back faces are to be black).
    void beginFrame(bool backLight = false);
    // Reads the viewport back (after glFinish); row 0 is the bottom row.
    void readPixels();
    // The pixel under the point (x, y) of the x-y plane, as of the last readPixels.
    Pixel at(float x, float y) const;
    // The RGB rows of the last readPixels, bottom row first.
    const std::vector<unsigned char>& picture() const { return pixels; }
    // The number of pixels that pass test, as of the last readPixels.
    int count(const std::function<bool(const Pixel&)>& test) const;

    static constexpr int kBackground[3] = {0, 0, 80};

  private:
    OrvaneTests::ShownGLCanvas window;
    std::vector<unsigned char> pixels;
};

// Tests that share one GL window for the whole suite.
class GLPixelTest : public testing::Test
{
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static GLPixelWindow& window() { return *shared; }
    static bool isBackground(const Pixel& p);

  private:
    static GLPixelWindow* shared;
};
