/*
 * Drives the transform tool through a viewer frame with its real toolbar, sending wx mouse and key
 * events to the canvas while a single flat red 200 x 80 rectangle is shown. The helpers either
 * read the redrawn scene back and measure the red area, or draw only the final layer over black to
 * sample the colours of the gizmo. The tests cover mode switching by key and context menu, hit
 * tests on arrows, rings, trackball and centre, drags that translate, rotate and scale the
 * surface's transform, typed values on a locked axis, cancel and apply, and handle highlighting.
 */
#include "tools/niTransformManipulator.h"

#include "geometry/niPolySurface.h"
#include "tests/toolbar/ViewerFrameFixture.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niTBTextPanel.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niViewToolbar.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niViewTools.h"
#include "view/niFrameBufferObject.h"
#include "view/niRenderWindowFrame.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/menu.h>

#include <array>
#include <clocale>
#include <cmath>
#include <string>

using niControls::niTransformManipulator;
using niControls::niViewToolbar;
using niTypes::niMatrix4d;

namespace {

// Where the red pixels of a picture are: their count, centre and extent.
struct RedArea
{
    int count = 0;
    // x and y hold running sums during the scan and become means only when count is above zero; an
    // empty area stays all zeros.
    double x = 0;
    double y = 0;
    int width = 0;
    int height = 0;
};

RedArea redArea(const niTypes::niImage<unsigned char>& picture)
{
    RedArea area;
    // The extents start inverted, so the first red pixel sets all four of them.
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* pixel = picture.row(y);
        // Pixels are four bytes, with red in byte 2, green in 1 and blue in 0.
        for (int x = 0; x < picture.width; ++x, pixel += 4) {
            // Only strongly red pixels count: red at least 150, green and blue at most 80, so
            // blended edge pixels fall out.
            if (pixel[2] < 150 || pixel[1] > 80 || pixel[0] > 80)
                continue;
            ++area.count;
            area.x += x;
            area.y += y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // This guard avoids dividing by zero; width is inclusive, so columns 10 to 19 give 10.
    if (area.count > 0) {
        area.x /= area.count;
        area.y /= area.count;
        area.width = right - left + 1;
        area.height = bottom - top + 1;
    }
    return area;
}

using Rgb = std::array<int, 3>;

// The brightest colour in the 3 x 3 pixels around p: lines may fall on either side of a pixel row.
Rgb colourNear(const niTypes::niImage<unsigned char>& picture, const wxPoint& p)
{
    // The search starts from black, and only a strictly brighter sum replaces the colour, so ties
    // keep the first pixel in row order. Reading p's neighbours needs p at least one pixel inside
    // the picture.
    Rgb brightest{0, 0, 0};
    for (int y = p.y - 1; y <= p.y + 1; ++y) {
        for (int x = p.x - 1; x <= p.x + 1; ++x) {
            const unsigned char* pixel = picture.row(y) + 4 * x;
            // The channels are reordered from the buffer's byte order into RGB.
            const Rgb colour{pixel[2], pixel[1], pixel[0]};
            if (colour[0] + colour[1] + colour[2] > brightest[0] + brightest[1] + brightest[2])
                brightest = colour;
        }
    }
    return brightest;
}

// The view with its toolbar and tools, showing one red rectangle of 200 x 80 model units
// around the origin, which is the rotation centre and so where the gizmo sits. The camera looks
// down the Z axis, so X runs to the right and Y upwards on the screen.
class TransformToolTest : public ViewerFrameFixture
{
  protected:
    void SetUp() override
    {
        ViewerFrameFixture::SetUp();
        // This registers the view tools, so tool() can find a manipulator under ID_TRANSFORM.
        niControls::addViewTools(view());
        surface = std::make_shared<niTypes::niPolySurface>();
        surface->vertices() = {{-100, -40, 0}, {100, -40, 0}, {100, 40, 0}, {-100, 40, 0}};
        surface->triangles() = {{0, 1, 2}, {0, 2, 3}};
        auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
        renderer->setSurface(surface, std::nullopt, 255, 0, 0, L"rectangle");
        view().addRenderer(renderer);
        // With lighting off the rectangle renders in flat red, which redArea's thresholds require.
        view().OnCommand("Render: Light off", nullptr);
        view().restartScene();
        settle();
    }

    niTransformManipulator& tool()
    {
        // This relies on SetUp having registered the transform tool; the cast result is
        // dereferenced unchecked.
        return *dynamic_cast<niTransformManipulator*>(
            view().getManipulators().find(niControls::iManipulator::ID_TRANSFORM));
    }
    void startTool()
    {
        buttons->click(niViewToolbar::BUTTON_TRANSFORM);
        ASSERT_EQ(view().getManipulators().getActiveId(), niControls::iManipulator::ID_TRANSFORM);
    }
    const niMatrix4d& transform() const { return surface->transform(); }
    wxPoint centre() { return tool().worldToWindow(tool().getCentre()); }
    // Pixels per model unit at the gizmo.
    double pixels() { return tool().pixelScale(tool().getCentre()); }

    void send(wxEventType type, const wxPoint& at, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        // Setting m_leftDown lets motion events report the held button, which is how the tool
        // tells a drag from a hover.
        event.m_leftDown = leftDown;
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }
    // Presses at from, moves to `to` in a few steps and lets go there.
    void drag(const wxPoint& from, const wxPoint& to, int steps = 6)
    {
        // A hover motion at the start lets the tool see the pointer over the handle before the
        // press.
        send(wxEVT_MOTION, from, false);
        send(wxEVT_LEFT_DOWN, from, true);
        // Each step moves a fraction of the way in integer pixels: for (40, 25) over 6 steps, step
        // 1 lands at (6, 4) and step 6 lands exactly on `to`.
        for (int step = 1; step <= steps; ++step)
            send(wxEVT_MOTION, from + (to - from) * step / steps, true);
        send(wxEVT_LEFT_UP, to, false);
        settle();
    }
    void key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        // Only the key code is set, so type() sends each character's code: "1.5" sends '1', '.',
        // '5'.
        event.m_keyCode = code;
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }
    void type(const std::string& keys)
    {
        for (char c : keys)
            key(c);
    }
    RedArea sceneArea()
    {
        // The scene is redrawn first, so the readback shows the latest transform.
        view().restartScene();
        return redArea(scene());
    }
    // The final pass alone, drawn into the scene buffer over black; the scene is drawn again after.
    niTypes::niImage<unsigned char> gizmo()
    {
        settle();
        view().makeCurrent();
        niControls::niFrameBufferObject& buffer =
            *view().getBuffer(niControls::niRenderWindow::BUFFER_SCENE, 0);
        buffer.bind();
        // The camera of eye 0 is applied so the gizmo lands on the same pixels as on screen; only
        // LAYER_FINAL manipulators are drawn, and the closing restartScene puts the normal scene
        // back into the buffer.
        view().getCamera().applyEye(0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view().getManipulators().draw(view().getContext(), niControls::iRenderer::LAYER_FINAL);
        niTypes::niImage<unsigned char> picture;
        buffer.readPixels(picture, true);
        buffer.unbind();
        view().restartScene();
        return picture;
    }
    std::wstring hint() { return buttons->getToolbar().hintPanel().getText(); }
    bool hintShown() { return buttons->getToolbar().hintPanel().isVisible(); }

    std::shared_ptr<niTypes::niPolySurface> surface;
};

TEST_F(TransformToolTest, TheHintPanelShowsTheModeWhileTheToolRunsAndKeysSwitchTheMode)
{
    EXPECT_FALSE(hintShown());
    startTool();
    EXPECT_TRUE(hintShown());
    EXPECT_EQ(hint(), L"Translation mode (W - rotation mode, E - scaling mode)");
    // 'W', lowercase 's' and 'T' are all accepted, though the hint only advertises Q, W and E.
    key('W');
    EXPECT_EQ(tool().getMode(), niControls::MODE_ROTATE);
    EXPECT_EQ(hint(), L"Rotation mode (Q - translation mode, E - scaling mode)");
    key('s');
    EXPECT_EQ(hint(), L"Scaling mode (Q - translation mode, W - rotation mode)");
    key('T');
    EXPECT_EQ(tool().getMode(), niControls::MODE_TRANSLATE);

    // Apply ends the tool: its hint goes away and no manipulator stays active.
    buttons->click(niViewToolbar::BUTTON_APPLY);
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(view().getManipulators().getActiveId(), 0);
}

TEST_F(TransformToolTest, TheContextMenuShowsAndSwitchesTheMode)
{
    startTool();
    const auto submenu = [this](wxMenu& menu) -> wxMenu* {
        view().getMenuCollection().appendMenus(menu);
        const int at = menu.FindItem("Manipulator");
        return at == wxNOT_FOUND ? nullptr : menu.FindItem(at)->GetSubMenu();
    };
    wxMenu menu;
    wxMenu* items = submenu(menu);
    ASSERT_NE(items, nullptr);
    // The submenu holds Enable, Move, Rotate and Scale in that order, so position 3 picks scaling.
    ASSERT_EQ(items->GetMenuItemCount(), 4u);
    EXPECT_TRUE(items->FindItemByPosition(0)->IsChecked()) << "Enable";
    EXPECT_TRUE(items->FindItemByPosition(1)->IsChecked()) << "Move";
    EXPECT_EQ(items->FindItemByPosition(2)->GetItemLabelText(), "Rotate");

    EXPECT_TRUE(view().getMenuCollection().onMenuCommand(items->FindItemByPosition(3)->GetId(), view()));
    EXPECT_EQ(tool().getMode(), niControls::MODE_SCALE);
    EXPECT_EQ(hint(), L"Scaling mode (Q - translation mode, W - rotation mode)");
    wxMenu again;
    EXPECT_TRUE(submenu(again)->FindItemByPosition(3)->IsChecked());
}

TEST_F(TransformToolTest, ADragOnTheXArrowMovesAlongXOnly)
{
    startTool();
    const RedArea before = sceneArea();
    // This point is 30 pixels right of the gizmo centre, on the X arrow.
    const wxPoint onArrow = centre() + wxPoint(30, 0);
    EXPECT_EQ(tool().hitTest(onArrow.x, onArrow.y), niControls::HANDLE_ARROW_X);
    drag(onArrow, onArrow + wxPoint(40, 25));

    // Only the x part of the (40, 25) drag counts: the translation in model units times pixels per
    // unit gives back 40.
    EXPECT_NEAR(transform()[3] * pixels(), 40.0, 1.5);
    EXPECT_EQ(transform()[7], 0.0);
    EXPECT_EQ(transform()[11], 0.0);
    const RedArea after = sceneArea();
    EXPECT_NEAR(after.x - before.x, 40.0, 2.0);
    EXPECT_NEAR(after.y - before.y, 0.0, 0.5);
    EXPECT_EQ(after.count, before.count);
    // The gizmo went along.
    EXPECT_NEAR(centre().x - onArrow.x, 10, 2);
}

// Seen along Z, the X and Y rings are lines through the centre that meet the Z ring at 12, 3, 6
// and 9 o'clock: there the ring facing the viewer is the one meant, elsewhere the nearest line.
TEST_F(TransformToolTest, TheRingNearestThePointerOnScreenIsPicked)
{
    startTool();
    key('W');
    const wxPoint c = centre();
    const int r = niTransformManipulator::kGizmoSize;
    // The y offset is negated because screen y runs down, so angles run anticlockwise; `inward`
    // moves the point toward the centre, and a negative value moves it outward.
    const auto ringAt = [&c, r](double degrees, int inward) {
        const double a = degrees * M_PI / 180.0;
        return c + wxPoint(int(std::lround((r - inward) * std::cos(a))),
                           -int(std::lround((r - inward) * std::sin(a))));
    };
    const struct
    {
        wxPoint at;
        int handle;
    } cases[] = {
        {ringAt(0, 0), niControls::HANDLE_RING_Z},      {ringAt(0, 2), niControls::HANDLE_RING_Z},
        {ringAt(90, 0), niControls::HANDLE_RING_Z},     {ringAt(180, -2), niControls::HANDLE_RING_Z},
        {ringAt(270, 1), niControls::HANDLE_RING_Z},    {ringAt(30, 0), niControls::HANDLE_RING_Z},
        {ringAt(0, r / 2), niControls::HANDLE_RING_Y},  {ringAt(180, r / 2), niControls::HANDLE_RING_Y},
        {ringAt(90, r / 2), niControls::HANDLE_RING_X}, {ringAt(270, r / 3), niControls::HANDLE_RING_X}};
    for (const auto& pick : cases) {
        SCOPED_TRACE(std::to_string(pick.at.x) + "," + std::to_string(pick.at.y));
        EXPECT_EQ(tool().hitTest(pick.at.x, pick.at.y), pick.handle);
    }
}

TEST_F(TransformToolTest, ADragAlongTheZRingTurnsAboutZ)
{
    startTool();
    key('W');
    const RedArea before = sceneArea();
    // The rectangle must be clearly wider than tall, so a quarter turn visibly swaps its extents.
    ASSERT_GT(before.width, 2 * before.height);
    // Points of the ring at 45 and 135 degrees, away from the X and Y rings seen edge-on.
    const wxPoint c = centre();
    const int r = niTransformManipulator::kGizmoSize;
    const auto ringAt = [&c, r](double degrees) {
        const double a = degrees * M_PI / 180.0;
        return c + wxPoint(int(std::lround(r * std::cos(a))), -int(std::lround(r * std::sin(a))));
    };
    EXPECT_EQ(tool().hitTest(ringAt(45).x, ringAt(45).y), niControls::HANDLE_RING_Z);
    send(wxEVT_MOTION, ringAt(45), false);
    send(wxEVT_LEFT_DOWN, ringAt(45), true);
    // The drag walks from 45 to 135 degrees in 10-degree steps, a total of 90, which the hint
    // reports before release.
    for (int degrees = 55; degrees <= 135; degrees += 10)
        send(wxEVT_MOTION, ringAt(degrees), true);
    EXPECT_NE(hint().find(L"Rotation around OZ axis : 90.00 deg"), std::wstring::npos) << hint();
    send(wxEVT_LEFT_UP, ringAt(135), false);

    // A quarter turn about Z: X goes to Y, Z stays.
    EXPECT_NEAR(transform()[0], 0.0, 0.02);
    // Element 4 is the Y component of the first column, so X now maps onto Y; the Z entries stay
    // exact.
    EXPECT_NEAR(transform()[4], 1.0, 0.02);
    EXPECT_NEAR(transform()[10], 1.0, 1e-6);
    EXPECT_NEAR(transform()[2], 0.0, 1e-6);
    EXPECT_NEAR(transform()[6], 0.0, 1e-6);
    const RedArea after = sceneArea();
    EXPECT_NEAR(after.width, before.height, 3);
    EXPECT_NEAR(after.height, before.width, 3);
}

TEST_F(TransformToolTest, ADragInsideTheRingsTurnsLikeATrackball)
{
    startTool();
    key('W');
    // Inside the sphere, away from the rings: an upward drag turns the top away from the viewer,
    // mostly about the X axis.
    const wxPoint start = centre() + wxPoint(20, 15);
    EXPECT_EQ(tool().hitTest(start.x, start.y), niControls::HANDLE_TRACKBALL);
    drag(start, start + wxPoint(0, -25));
    EXPECT_GT(transform()[0], 0.98);
    EXPECT_LT(transform()[5], 0.95);
    // Element 0 stays near 1, so X barely moves, while element 9 going negative means Y tipped
    // toward -Z.
    EXPECT_LT(transform()[9], -0.2) << "Y turned towards -Z";
}

TEST_F(TransformToolTest, TheCentreSquareScalesUniformlyInScalingMode)
{
    startTool();
    key('E');
    const RedArea before = sceneArea();
    // The centre wins over the three scale handles that start there too.
    EXPECT_EQ(tool().hitTest(centre().x, centre().y), niControls::HANDLE_CENTRE);
    // The drag covers 30√2 ≈ 42.4 pixels, and at the 1% per pixel the expected factor implies this
    // gives about 1.42.
    drag(centre(), centre() + wxPoint(30, -30));

    const double factor = transform()[0];
    EXPECT_NEAR(factor, 1.0 + 30 * std::sqrt(2.0) * 0.01, 0.02);
    // Uniform scaling puts the same factor exactly on all three diagonal elements.
    EXPECT_EQ(transform()[5], factor);
    EXPECT_EQ(transform()[10], factor);
    const RedArea after = sceneArea();
    EXPECT_NEAR(double(after.width) / before.width, factor, 0.03);
    EXPECT_NEAR(double(after.height) / before.height, factor, 0.05);
}

TEST_F(TransformToolTest, TypedValueOnTheLockedXAxisMovesByIt)
{
    startTool();
    key('X');
    EXPECT_TRUE(tool().isLocked());
    // Each typed character applies at once, so "-12.5" moves by -12.5 before Return is pressed.
    type("-12.5");
    EXPECT_FLOAT_EQ(transform()[3], -12.5f);
    EXPECT_EQ(transform()[7], 0.0);
    EXPECT_EQ(hint(), L"Translation along X axis (locked): -12.50 mm");
    // Mode keys wait while a value is typed.
    key('W');
    EXPECT_EQ(tool().getMode(), niControls::MODE_TRANSLATE);

    // Backspace leaves "-12.", which reads as -12; Return keeps that move and releases the lock.
    key(WXK_BACK);
    EXPECT_FLOAT_EQ(transform()[3], -12.0f);
    key(WXK_RETURN);
    EXPECT_FALSE(tool().isLocked());
    EXPECT_FLOAT_EQ(transform()[3], -12.0f);
    EXPECT_EQ(hint(), L"Translation mode (W - rotation mode, E - scaling mode)");
}

// In a locale that writes "1,5" the point key types its comma, which the locale then reads.
TEST_F(TransformToolTest, TypedNumbersUseTheDecimalSeparatorOfTheLocale)
{
    // The old locale is saved and restored after reading the typed text and the transform, so the
    // checks run under the normal locale.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
        GTEST_SKIP() << "no Russian C library locale";
    startTool();
    key('Y');
    type("1.5");
    const std::wstring typed = tool().getTypedText();
    const double moved = transform()[7];
    std::setlocale(LC_NUMERIC, previous.c_str());
    // The point key is stored as the locale's comma, which the locale then reads back as 1.5.
    EXPECT_EQ(typed, L"1,5");
    EXPECT_FLOAT_EQ(moved, 1.5f);
}

TEST_F(TransformToolTest, TypedScaleRefusesZeroAndStopsAtTheSmallestFactor)
{
    startTool();
    key('E');
    key('Y');
    // A factor of 0 is refused, and "0.0000" is still zero, so the transform stays the identity.
    type("0");
    EXPECT_EQ(transform(), niMatrix4d());
    type(".0000");
    EXPECT_EQ(transform(), niMatrix4d());
    // "0.00005" lies below kMinScale and is clamped up to it, as elements 0 and 10 show.
    type("5");
    EXPECT_FLOAT_EQ(transform()[0], niTransformManipulator::kMinScale);
    EXPECT_FLOAT_EQ(transform()[10], niTransformManipulator::kMinScale);
    type("-");
    EXPECT_FLOAT_EQ(transform()[0], niTransformManipulator::kMinScale) << "a negative factor is refused";

    // Escape puts the step's start back.
    key(WXK_ESCAPE);
    EXPECT_EQ(transform(), niMatrix4d());
    EXPECT_FALSE(tool().isLocked());
}

TEST_F(TransformToolTest, CancelUndoesOnlyTheLastDragAndApplyKeepsEverything)
{
    startTool();
    const wxPoint onArrow = centre() + wxPoint(30, 0);
    // Each drag starts on the arrow at the gizmo's current centre, which the first drag moved.
    drag(onArrow, onArrow + wxPoint(40, 0));
    const double first = transform()[3];
    ASSERT_GT(first, 0.0);
    const wxPoint next = centre() + wxPoint(30, 0);
    drag(next, next + wxPoint(40, 0));
    ASSERT_NEAR(transform()[3], 2 * first, 0.5);

    // Cancel reverts only the second drag, closes the tool, hides the cancel button and moves the
    // gizmo centre back with the surface.
    buttons->click(niViewToolbar::BUTTON_CANCEL);
    EXPECT_NEAR(transform()[3], first, 1e-9);
    EXPECT_EQ(view().getManipulators().getActiveId(), 0);
    EXPECT_FALSE(buttons->getButton(niViewToolbar::BUTTON_CANCEL)->isVisible());
    EXPECT_NEAR(tool().getCentre().x, first, 1e-4) << "the centre went back with the surface";

    startTool();
    key('Z');
    type("7");
    key(WXK_RETURN);
    // Apply keeps both the earlier drag and the typed Z move of 7.
    buttons->click(niViewToolbar::BUTTON_APPLY);
    EXPECT_NEAR(transform()[3], first, 1e-9);
    EXPECT_FLOAT_EQ(transform()[11], 7.0f);
}

TEST_F(TransformToolTest, TheGizmoShowsWhatItsModeMovesAndLightsUpTheHoveredHandle)
{
    startTool();
    const wxPoint c = centre();
    const int r = niTransformManipulator::kGizmoSize;
    // Along the X arrow, on the Z ring (the X and Y rings are seen edge-on), at the X ball.
    const wxPoint onArrow = c + wxPoint(r / 2, 0);
    const wxPoint onRing = c + wxPoint(int(r * 0.7071), -int(r * 0.7071));
    const wxPoint atBall = c + wxPoint(r, 0);
    niTypes::niImage<unsigned char> picture = gizmo();
    // In translation mode the X arrow is drawn in 178 red and the Y arrow in 178 green, and no
    // ring is drawn at the 45-degree point.
    EXPECT_EQ(colourNear(picture, onArrow), (Rgb{178, 0, 0}));
    EXPECT_EQ(colourNear(picture, onRing), (Rgb{0, 0, 0}));
    EXPECT_EQ(colourNear(picture, c + wxPoint(0, -r / 2)), (Rgb{0, 178, 0}));

    send(wxEVT_MOTION, onArrow, false);
    EXPECT_EQ(tool().getHoveredHandle(), niControls::HANDLE_ARROW_X);
    // Hovering the arrow raises its red from 178 to 230.
    EXPECT_EQ(colourNear(gizmo(), onArrow), (Rgb{230, 0, 0}));

    key('W');
    picture = gizmo();
    // Rotation mode draws the Z ring in blue, a translucent trackball inside it, and the X ring
    // edge-on as a vertical red line.
    EXPECT_EQ(colourNear(picture, onRing), (Rgb{0, 0, 178}));
    // Inside the rings the translucent trackball sphere, where no arrow is drawn any more.
    EXPECT_EQ(colourNear(picture, onArrow + wxPoint(0, 20)), (Rgb{36, 36, 65}));
    EXPECT_EQ(colourNear(picture, c + wxPoint(0, -r / 2)), (Rgb{178, 0, 0})) << "the X ring, edge-on";

    key('E');
    picture = gizmo();
    // Scaling mode draws a red ball at the end of the X axis and again no ring.
    EXPECT_EQ(colourNear(picture, atBall), (Rgb{178, 0, 0}));
    EXPECT_EQ(colourNear(picture, onRing), (Rgb{0, 0, 0}));
}

} // namespace
