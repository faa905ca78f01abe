#pragma once

#include "image/niImage.h"
#include "tests/support/EventPump.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <array>

// A shown 3D view canvas of 640 x 480 pixels in a frame of its own, with helpers that drive
// it through wx mouse events and read its pixels back.
class ToolbarViewFixture : public testing::Test
{
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override;
    void TearDown() override;

    niControls::niRenderWindow& view() { return canvas->getRenderWindow(); }
    // The parent of the canvas; a test may put something else there instead.
    virtual wxWindow* makeHost(wxFrame* frame);
    virtual niControls::niRenderBaseWindow* findCanvas(wxWindow* host);

    void mouse(wxEventType type, int x, int y);
    void moveTo(int x, int y) { mouse(wxEVT_MOTION, x, y); }
    void click(int x, int y);
    // Runs the event loop until the toolbar's pending redraw is done.
    void settle(int ms = 30) { OrvaneTests::pumpUntil({}, ms); }
    // Red, green, blue of the canvas on screen at window pixel (x, y).
    std::array<int, 3> screenPixel(int x, int y);
    wxImage screen();
    // The overlay buffer as blue-green-red-alpha rows, top row first.
    niTypes::niImage<unsigned char> overlay();
    niTypes::niImage<unsigned char> scene();

    wxFrame* frame = nullptr;
    wxWindow* host = nullptr;
    niControls::niRenderBaseWindow* canvas = nullptr;
};

// A 4-channel picture of one colour, channels in blue-green-red-alpha order.
niTypes::niImage<unsigned char> solidPicture(int width, int height, int red, int green, int blue,
                                             int alpha = 255);
