/*
 * Tests the view canvas, its render window and the frame that hosts it, by sending made-up wx
 * events and running the event loop until timers and paints have done their work. CanvasTest shows
 * one bare canvas and sends mouse events straight to its event handler. ViewHostTest shows the
 * host frame and drives recreation, stereo and colour-depth handling. Helper renderers record or
 * time their draws so the tests can trace progressive and pieced drawing. MessageLog, ErrorLog and
 * FakeDisplay swap in their own handlers while they live and put the previous ones back when
 * destroyed.
 */
#include "view/niRenderBaseWindow.h"
#include "TestRenderers.h"
#include "platform/gl/GLCanvasFormat.h"
#include "tests/support/EventPump.h"
#include "tests/tools/TestSurfaces.h"
#include "tools/niPolySurfRenderer.h"
#include "view/glMatrices.h"
#include "view/iIDTranslator.h"
#include "view/iMenu.h"
#include "view/niEventListener.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"
#include "view/niSubtractiveRandom.h"
#include "view/viewMessage.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

using niControls::iRenderer;
using niControls::niRenderBaseWindow;
using niControls::niRenderWindow;
using niControls::niRenderWindowFrame;

using OrvaneTests::pumpUntil;

namespace {

using Calls = std::vector<std::string>;

// Runs the event loop for the given time with no condition to wait on, for tests that only need
// timers, idle work and paints to happen.
void pump(int ms)
{
    pumpUntil({}, ms);
}

// What the screen shows of window.
wxImage screenPicture(wxWindow& window)
{
    // Copies the screen area under the client area, so this is what the display shows there, not
    // what the view's buffers hold.
    const wxSize size = window.GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    const wxPoint origin = window.GetScreenPosition();
    // Reads the screen from the window's screen origin, so anything lying over the view at that
    // moment is copied too.
    memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, origin.x, origin.y);
    // The bitmap is taken out of the memory DC before it is converted, as wx requires for a bitmap
    // still selected into a DC.
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Records the mouse events it sees; consumes (and, with capture set, captures on) left down.
class RecordingListener : public niControls::niEventListener
{
  public:
    // Keeps a reference to the shared log, which must outlive the listener; the tag starts each
    // record, e.g. "second motion".
    RecordingListener(Calls& log, std::string tag) : calls(log), name(std::move(tag)) {}

    void onLeftDown(wxMouseEvent& e, niRenderWindow& window) override
    {
        record("leftDown");
        // Without captures the press is only recorded; with it the listener takes the render
        // window's input before skipping the event.
        if (!captures)
            return;
        window.captureInput(this);
        e.Skip();
    }
    void onLeftUp(wxMouseEvent&, niRenderWindow& window) override
    {
        record("leftUp");
        // Releases on every left up, even when nothing was captured, so a capture always ends with
        // the button.
        window.releaseInput(this);
    }
    void onLeftDClick(wxMouseEvent&, niRenderWindow&) override { record("dclick"); }
    void onMotion(wxMouseEvent&, niRenderWindow&) override { record("motion"); }
    void onClick(wxMouseEvent&, niRenderWindow&) override { record("click"); }

    // Public so that a test can switch capturing on partway through, as the listener-order test
    // does.
    bool captures = false;

  private:
    void record(const std::string& kind) { calls.push_back(name + " " + kind); }

    Calls& calls;
    std::string name;
};

// Takes its time to draw, so that a scene of a few of them needs several progressive steps.
class SlowRenderer : public iRenderer
{
  public:
    void render(niControls::RenderContext&) override
    {
        ++draws;
        // Eight of these take about 240 ms in all, which the progressive test relies on to need
        // more than one step.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }

    int draws = 0;
};

// A large renderer whose drawing can be split: it records every draw (its piece, or "preview"
// for the simplified drawing) and takes its time over each.
class PieceRenderer : public iRenderer
{
  public:
    // The size of the drawing that can be split; with a piece length of 10 the pieces run 0-10,
    // 10-20, and so on up to 100.
    static constexpr std::size_t kSize = 100;

    std::size_t pieceableSize() const override { return kSize; }
    void render(niControls::RenderContext& context) override
    {
        // Interactive drawing records only "preview" and returns at once, without any delay.
        if (context.interacting) {
            draws.push_back("preview");
            return;
        }
        // Clamps the end to kSize, so a piece that asks for 90-110 is recorded as "90-100".
        const std::size_t end = std::min(context.pieceEnd, kSize);
        draws.push_back(std::to_string(context.pieceBegin) + "-" + std::to_string(end));
        // A piece takes 1.5 ms per element, so a piece of 10 takes 15 ms and the whole drawing
        // about 150 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(1500 * (end - context.pieceBegin)));
    }

    std::vector<std::string> draws;
};

// Messages of the view, recorded instead of shown.
class MessageLog
{
  public:
    MessageLog()
    {
        // Each message is stored as caption, colon and text, e.g. "Error: Failed to set stereo
        // mode"; the style argument is ignored.
        previous =
            niControls::setViewMessageHandler([this](const wxString& text, const wxString& caption, long) {
                texts.push_back(caption + ": " + text);
            });
    }
    // Puts back the handler that was installed before this log, so logs created one after another
    // nest properly.
    ~MessageLog() { niControls::setViewMessageHandler(previous); }

    std::vector<wxString> texts;

  private:
    niControls::ViewMessageHandler previous;
};

// A shown frame holding one view canvas of 320 x 240 pixels, with the camera's mouse handling off.
class CanvasTest : public testing::Test
{
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The canvas must be on screen before the test starts; the extra pump lets the first size and
    // paint events run.
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "canvas test");
        canvas =
            new niRenderBaseWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), 0, "canvas");
        frame->SetClientSize(kWidth, kHeight);
        frame->Show();
        // ASSERT_TRUE in SetUp stops the test when the canvas never comes on screen.
        ASSERT_TRUE(pumpUntil([this] { return canvas->IsShownOnScreen(); }, 2000));
        pump(100);
        // Turns off the camera's mouse handling so that mouse events reach only the listeners the
        // tests add; tests that need it switch it back on.
        view().getCamera().setEnabled(false);
    }

    void TearDown() override
    {
        // Destroy only schedules the deletion; ProcessIdle carries it out before the next test
        // builds its own frame.
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    niRenderWindow& view() { return canvas->getRenderWindow(); }

    // Sends the event through the canvas's own handler synchronously, so listener calls are
    // already recorded when this returns.
    void mouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    MessageLog messages;
    wxFrame* frame = nullptr;
    niRenderBaseWindow* canvas = nullptr;
};

TEST_F(CanvasTest, SingleClickArrivesAfterTheDelayUnlessMovedTooFar)
{
    struct Case
    {
        int dx;
        int dy;
        bool clicked;
    };
    // A move of 6 on both axes still counts as a click, while 7 along either axis, in either
    // direction, does not.
    const Case cases[] = {{0, 0, true}, {6, 6, true}, {7, 0, false}, {0, 7, false}, {-7, 0, false}};
    Calls calls;
    RecordingListener listener(calls, "l");
    view().addListener(&listener);
    for (const Case& c : cases) {
        // The log is cleared for each case, so each case is checked on its own events.
        calls.clear();
        mouse(wxEVT_LEFT_DOWN, 100, 100);
        mouse(wxEVT_MOTION, 100 + c.dx, 100 + c.dy);
        mouse(wxEVT_LEFT_UP, 100 + c.dx, 100 + c.dy);
        // Right after the release only the three direct calls are seen; the click comes later,
        // from a timer.
        EXPECT_EQ(calls, (Calls{"l leftDown", "l motion", "l leftUp"}));
        // A loaded machine may deliver the timer late: wait longer for a click that must come.
        if (c.clicked)
            pumpUntil([&calls] { return calls.size() > 3; }, 2000);
        else
            pump(niRenderBaseWindow::kClickDelayMs + 200);
        // The same three calls are expected in every case, with "l click" added only for the cases
        // that stay within the limit.
        Calls expected{"l leftDown", "l motion", "l leftUp"};
        if (c.clicked)
            expected.push_back("l click");
        EXPECT_EQ(calls, expected) << "moved " << c.dx << ", " << c.dy;
    }
}

TEST_F(CanvasTest, DoubleClickCancelsThePendingClick)
{
    Calls calls;
    RecordingListener listener(calls, "l");
    view().addListener(&listener);
    mouse(wxEVT_LEFT_DOWN, 50, 50);
    mouse(wxEVT_LEFT_UP, 50, 50);
    mouse(wxEVT_LEFT_DCLICK, 50, 50);
    // Waits longer than the click delay, so any pending click would have arrived if the double
    // click had not cancelled it.
    pump(niRenderBaseWindow::kClickDelayMs + 150);
    EXPECT_EQ(calls, (Calls{"l leftDown", "l leftUp", "l dclick"}));
}

TEST_F(CanvasTest, ListenersHearFromLastToFirstAndACaptureKeepsTheMouse)
{
    Calls calls;
    RecordingListener first(calls, "first");
    RecordingListener second(calls, "second");
    view().addListener(&first);
    view().addListener(&second);
    mouse(wxEVT_MOTION, 10, 10);
    // The listener added last hears the event first.
    EXPECT_EQ(calls, (Calls{"second motion", "first motion"}));

    calls.clear();
    // From here on the second listener captures on left down; the first one was never set to
    // capture.
    second.captures = true;
    mouse(wxEVT_LEFT_DOWN, 10, 10);
    mouse(wxEVT_MOTION, 20, 10);
    mouse(wxEVT_LEFT_UP, 20, 10);
    mouse(wxEVT_MOTION, 30, 10);
    // While the capture lasts only "second" hears events; after leftUp releases it, motion again
    // goes to both listeners, last to first.
    EXPECT_EQ(calls,
              (Calls{"second leftDown", "second motion", "second leftUp", "second motion", "first motion"}));
    EXPECT_EQ(view().getCapturedListener(), nullptr);
}

// Keys typed after a press in the view go to the view, not to the window that had them before.
TEST_F(CanvasTest, APressTakesTheKeyboard)
{
    // The text control sits at the canvas's top-left corner, away from the press at 100, 100.
    auto* other = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(60, 24));
    other->SetFocus();
    // Skips the test where the display never hands the keyboard to the control, as happens on some
    // headless displays.
    if (!pumpUntil([other] { return wxWindow::FindFocus() == other; }, 1000))
        GTEST_SKIP() << "this display gives no window the keyboard";
    mouse(wxEVT_LEFT_DOWN, 100, 100);
    mouse(wxEVT_LEFT_UP, 100, 100);
    EXPECT_TRUE(pumpUntil([this] { return wxWindow::FindFocus() == canvas; }, 1000));
}

TEST_F(CanvasTest, MainDrawListIsShuffledTheSameWayForAGivenLength)
{
    for (int k = 0; k < 7; ++k)
        view().addRenderer(std::make_shared<TestRenderer>());
    // The draw list is rebuilt when the scene restarts, from the renderers that can draw.
    view().restartScene();
    niRenderWindow::RendererList added;
    view().getRendererCollection().collectRenderers(added,
                                                    niControls::niRendererCollection::FILTER_RENDERABLE);
    // shuffledOrder depends only on the length, so the same permutation applies: entry k of the
    // draw list is added[order[k]].
    const auto order = niControls::shuffledOrder(added.size());
    ASSERT_EQ(view().getMainDrawList().size(), added.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        EXPECT_EQ(view().getMainDrawList()[k], added[order[k]]) << k;
}

TEST_F(CanvasTest, ProgressiveDrawingStopsAtTheBudgetAndCompletesFromTheTimer)
{
    std::vector<std::shared_ptr<SlowRenderer>> slow;
    for (int k = 0; k < 8; ++k) {
        slow.push_back(std::make_shared<SlowRenderer>());
        view().addRenderer(slow.back());
    }
    // Lets the drawing of the added renderers run once, then the counts are reset, so only the
    // restarted scene is counted.
    pump(50);
    for (auto& renderer : slow)
        renderer->draws = 0;
    view().restartScene();
    // The restart draws part of the list at once and stops before the end, leaving the rest to
    // timer steps.
    EXPECT_GT(view().getNextIndex(), 0u);
    EXPECT_LT(view().getNextIndex(), slow.size());
    EXPECT_FALSE(view().getRenderContext().sceneComplete);
    ASSERT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 5000));
    // Each renderer was drawn exactly once across all the steps: no step drew an earlier renderer
    // again.
    for (auto& renderer : slow)
        EXPECT_EQ(renderer->draws, 1);
}

// A paint that the windowing system asks for alone (a window over the view repainted, the view
// uncovered) shows the scene that is drawn; after a refresh, or a renderer added or removed, the
// next paint draws the scene anew.
TEST_F(CanvasTest, APaintDrawsTheSceneAnewOnlyAfterAChange)
{
    // Drawn over the scene each time the picture is put together.
    class OverlayCounter : public iRenderer
    {
      public:
        // As an overlay it is drawn each time the picture is put together, so its count goes up
        // with every paint.
        OverlayCounter() { layer = LAYER_OVERLAY; }
        void render(niControls::RenderContext&) override { ++draws; }
        int draws = 0;
    };
    auto slow = std::make_shared<SlowRenderer>();
    view().addRenderer(slow);
    auto overlay = std::make_shared<OverlayCounter>();
    view().addRenderer(overlay);
    // A paint as the windowing system sends it, and the drawing it brings to its end.
    const auto paint = [this, &overlay] {
        const int shown = overlay->draws;
        canvas->Refresh(false);
        canvas->Update();
        return pumpUntil([&] { return overlay->draws > shown && view().getRenderContext().sceneComplete; },
                         5000);
    };
    ASSERT_TRUE(paint());
    // The count after the first paint is the base that later redraws are measured against.
    const int drawn = slow->draws;
    EXPECT_GE(drawn, 1) << "the added renderer is drawn at the next paint";
    ASSERT_TRUE(paint());
    ASSERT_TRUE(paint());
    EXPECT_EQ(slow->draws, drawn) << "paints without a change show the scene as it is";

    // After refresh() the next paint draws the scene again, so slow is drawn one more time.
    view().refresh();
    ASSERT_TRUE(paint());
    EXPECT_EQ(slow->draws, drawn + 1);

    auto other = std::make_shared<SlowRenderer>();
    // The id returned here is the one used to remove the renderer again.
    const int id = view().addRenderer(other);
    ASSERT_TRUE(paint());
    EXPECT_EQ(slow->draws, drawn + 2);
    EXPECT_EQ(other->draws, 1);
    view().getRendererCollection().removeRendererById(id);
    ASSERT_TRUE(paint());
    // Removing a renderer also redraws the rest of the scene, while the removed one is not drawn
    // again.
    EXPECT_EQ(slow->draws, drawn + 3);
    EXPECT_EQ(other->draws, 1);
}

TEST_F(CanvasTest, ALargeRendererIsDrawnInPiecesAfterAPreviewAndCameraInputRestartsTheRedraw)
{
    auto large = std::make_shared<PieceRenderer>();
    view().addRenderer(large);
    // The camera is switched on so that the wheel event below reaches it and starts an
    // interaction.
    view().getCamera().setEnabled(true);
    pump(50);
    ASSERT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 5000));

    // Splits the large renderer's 100 elements into pieces of 10.
    view().setPieceLength(10);
    large->draws.clear();
    view().restartScene();
    // The restart itself draws only the preview; the full pieces follow from the timer.
    EXPECT_EQ(large->draws, std::vector<std::string>{"preview"});
    EXPECT_TRUE(view().isPreviewShown());
    EXPECT_FALSE(view().getRenderContext().sceneComplete);
    // Waits until at least one piece has been drawn, so the wheel below interrupts a drawing
    // already under way.
    ASSERT_TRUE(pumpUntil([this] { return view().getNextPiece() > 0; }, 5000));
    // The step stops within one piece of the budget: the pieces are far shorter than it.
    EXPECT_LT(large->draws.size(), 1 + PieceRenderer::kSize / 2);
    EXPECT_FALSE(view().getRenderContext().sceneComplete);

    // The progress reached before the wheel, checked at the end to be above zero.
    const std::size_t reached = view().getNextPiece();
    const auto before = view().getCamera().getModelViewMatrix();
    large->draws.clear();
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetPosition(wxPoint(kWidth / 2, kHeight / 2));
    // One notch: a rotation of 120 over a delta of 120.
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(wheel);
    // The wait is longer here because the drawing starts again from the first piece after the
    // input.
    ASSERT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 10000));
    EXPECT_NE(view().getCamera().getModelViewMatrix(), before);
    EXPECT_FALSE(view().isPreviewShown());

    // After the input the drawing began again with the preview and then covered the whole
    // drawing order in consecutive pieces from its start.
    const auto restart = std::find(large->draws.begin(), large->draws.end(), "preview");
    ASSERT_NE(restart, large->draws.end());
    std::size_t next = 0;
    // Each piece must start where the last one ended, e.g. 0-10, then 10-20, up to 90-100, so next
    // ends at 100.
    for (auto it = restart + 1; it != large->draws.end(); ++it) {
        ASSERT_NE(*it, "preview");
        const std::size_t dash = it->find('-');
        EXPECT_EQ(std::stoul(it->substr(0, dash)), next) << *it;
        next = std::stoul(it->substr(dash + 1));
    }
    EXPECT_EQ(next, PieceRenderer::kSize);
    EXPECT_GT(reached, 0u);
}

// A surface renderer that says it still prepares its data until told otherwise; it records the
// starts of the pieces of the full drawing.
class WaitingSurfaceRenderer : public niControls::niPolySurfRenderer
{
  public:
    bool isReadyToDraw() const override
    {
        // asked is mutable because the count is raised inside a const method.
        ++asked;
        return ready;
    }
    void render(niControls::RenderContext& context) override
    {
        // Only full drawing is recorded, so the starts list the pieces and leave out the preview.
        if (!context.interacting)
            pieceStarts.push_back(context.pieceBegin);
        niPolySurfRenderer::render(context);
    }

    bool ready = true;
    mutable int asked = 0;
    std::vector<std::size_t> pieceStarts;
};

TEST_F(CanvasTest, PiecesWaitInTheEventLoopUntilTheRendererIsReadyAndThenDrawTheSamePicture)
{
    auto grid = std::make_shared<WaitingSurfaceRenderer>();
    grid->setSurface(makeGrid(20, 100.0f), std::nullopt, 200, 120, 40, L"grid");
    view().addRenderer(grid);
    ASSERT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 5000));
    // Copies the scene buffer row by row, 4 * kWidth bytes from each row, into one flat vector for
    // comparison.
    auto scenePixels = [this] {
        const auto scene = view().getBuffer(niRenderWindow::BUFFER_SCENE, 0)->readPixels(true);
        std::vector<unsigned char> pixels;
        for (int y = 0; y < kHeight; ++y)
            pixels.insert(pixels.end(), scene->row(y), scene->row(y) + 4 * kWidth);
        return pixels;
    };
    // With the default piece length the restart draws the whole grid in one piece at once; its
    // picture is the reference.
    view().restartScene();
    ASSERT_TRUE(view().getRenderContext().sceneComplete);
    ASSERT_EQ(grid->pieceStarts.size(), 1u);
    const auto single = scenePixels();

    view().setPieceLength(100);
    // The renderer now claims not to be ready, so the pieces should wait while the preview stays
    // up.
    grid->ready = false;
    grid->pieceStarts.clear();
    view().restartScene();
    EXPECT_TRUE(view().isPreviewShown());
    // The timer keeps asking while the event loop runs, and no piece is drawn meanwhile.
    const int asked = grid->asked;
    // Three more readiness queries show that the timer keeps polling while the event loop runs.
    ASSERT_TRUE(pumpUntil([&] { return grid->asked >= asked + 3; }, 5000));
    EXPECT_TRUE(grid->pieceStarts.empty());
    EXPECT_TRUE(view().isPreviewShown());
    EXPECT_FALSE(view().getRenderContext().sceneComplete);

    grid->ready = true;
    ASSERT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 10000));
    ASSERT_FALSE(grid->pieceStarts.empty());
    EXPECT_EQ(grid->pieceStarts.front(), 0u);
    EXPECT_FALSE(view().isPreviewShown());
    // Drawn in pieces after the wait, the scene must match the one-piece picture byte for byte.
    EXPECT_EQ(scenePixels(), single);
}

TEST_F(CanvasTest, ComposedPictureShowsTheSurfaceAndDoubleClickPicksIt)
{
    auto surface = std::make_shared<niTypes::niPolySurface>();
    // A square from -100 to 100 in x and y at z = 0, made of two triangles.
    surface->vertices() = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
    surface->triangles() = {{0, 1, 2}, {0, 2, 3}};
    auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
    renderer->setSurface(surface, std::nullopt, 255, 0, 0, L"square");
    view().addRenderer(renderer);
    // With lighting off, the checks below expect the surface's flat red in the middle of the
    // picture.
    ASSERT_TRUE(view().OnCommand("Render: Light off", nullptr));
    view().restartScene();
    // This small scene is completed by the restart itself, with no timer step.
    ASSERT_TRUE(view().getRenderContext().sceneComplete);

    const wxImage screen = screenPicture(*canvas);
    EXPECT_GT(screen.GetRed(kWidth / 2, kHeight / 2), 200);
    EXPECT_LT(screen.GetGreen(kWidth / 2, kHeight / 2), 50);
    // The corner lies outside the square, so it must stay dark.
    EXPECT_LT(screen.GetRed(2, 2), 20);
    const auto scene = view().getBuffer(niRenderWindow::BUFFER_SCENE, 0)->readPixels(true);
    const unsigned char* middle = scene->row(kHeight / 2) + 4 * (kWidth / 2);
    // Byte 2 of the scene buffer's pixel is the one checked against the square's red.
    EXPECT_GT(middle[2], 200);

    // A double click over the square picks a point on its plane, z = 0 within 1; one at the corner
    // picks nothing.
    mouse(wxEVT_LEFT_DCLICK, kWidth / 2, kHeight / 2);
    EXPECT_TRUE(view().getRenderContext().pointValid);
    EXPECT_NEAR(view().getRenderContext().pickedPoint.z, 0.0f, 1.0f);
    mouse(wxEVT_LEFT_DCLICK, 2, 2);
    EXPECT_FALSE(view().getRenderContext().pointValid);
}

TEST_F(CanvasTest, ResizeRemakesTheBuffersAndAnEmptySizeLeavesTheCamera)
{
    frame->SetClientSize(200, 100);
    ASSERT_TRUE(pumpUntil([this] { return canvas->GetClientSize() == wxSize(200, 100); }, 2000));
    pump(50);
    auto* scene = view().getBuffer(niRenderWindow::BUFFER_SCENE, 0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getWidth(), 200);
    EXPECT_EQ(scene->getHeight(), 100);
    EXPECT_NE(view().getBuffer(niRenderWindow::BUFFER_OVERLAY, 0), nullptr);
    EXPECT_NE(view().getBuffer(niRenderWindow::BUFFER_SPARE, 0), nullptr);
    // Index 1 of the scene buffer is null: the mono canvas has only one scene buffer.
    EXPECT_EQ(view().getBuffer(niRenderWindow::BUFFER_SCENE, 1), nullptr);
    // Element 2 of the viewport is its width.
    EXPECT_EQ(view().getCamera().getViewport()[2], 200);

    // The size event is sent by hand so that the view handles the zero width now, rather than
    // whenever the toolkit delivers it.
    canvas->SetSize(0, 100);
    wxSizeEvent event(wxSize(0, 100));
    canvas->GetEventHandler()->ProcessEvent(event);
    // An empty size keeps the last camera viewport but drops the scene buffer.
    EXPECT_EQ(view().getCamera().getViewport()[2], 200);
    EXPECT_EQ(view().getBuffer(niRenderWindow::BUFFER_SCENE, 0), nullptr);
}

// A context menu contributor that counts how often the menu is put together.
class CountingMenu : public niControls::iMenu
{
  public:
    bool appendItems(wxMenu& menu, niControls::iIDTranslator& translator) override
    {
        ++built;
        // The item's id goes through the translator, so the menu uses the id the translator hands
        // out for local id 1.
        menu.Append(translator.toGlobal(1), "item");
        // The menu runs its own event loop while shown: close it from there.
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        return true;
    }
    void onMenuCommand(int, niRenderWindow&) override {}

    int built = 0;
};

TEST_F(CanvasTest, RightClickShowsTheContextMenuUnlessAListenerTookTheDrag)
{
    CountingMenu menu;
    view().getMenuCollection().addMenu(&menu);
    mouse(wxEVT_RIGHT_DOWN, 40, 40);
    mouse(wxEVT_RIGHT_UP, 40, 40);
    pump(50);
    // A plain right click builds the menu exactly once.
    EXPECT_EQ(menu.built, 1);

    view().getCamera().setEnabled(true);
    mouse(wxEVT_RIGHT_DOWN, 40, 40);
    mouse(wxEVT_MOTION, 60, 40);
    mouse(wxEVT_RIGHT_UP, 60, 40);
    pump(50);
    // With the camera on, the right drag is taken by the camera, so no menu is built and the count
    // stays at 1.
    EXPECT_EQ(menu.built, 1);
}

// The display as the view sees it, with a colour depth of the test's choosing.
class FakeDisplay
{
  public:
    // The depth is the test's choice and the size is the real display size.
    explicit FakeDisplay(int depth) : state{depth, wxGetDisplaySize()}
    {
        // The source returns state as it is at each call, so a test changes the depth later by
        // writing to state.
        previous = Zantor::Platform::setDisplayStateSource([this] { return state; });
    }
    ~FakeDisplay() { Zantor::Platform::setDisplayStateSource(previous); }

    Zantor::Platform::DisplayState state;

  private:
    Zantor::Platform::DisplayStateSource previous;
};

const wxString kStartMessage = "Message: Error create 3D View window. Screen color must be 32 bit.";
// The full text the view host is expected to show when the colour depth drops while it is running,
// including its caption.
const wxString kChangeMessage =
    "Message: Only 32-bit color depth display mode is supported for 3d output. Please set \"Color quality\" "
    "parameter to \"Highest (32-bit)\" under Settings tab in system Display properties to enable 3d window";

// A shown main frame holding the view host.
class ViewHostTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        showHost();
        ASSERT_TRUE(pumpUntil([this] { return host->getCanvas()->IsShownOnScreen(); }, 2000));
        pump(100);
    }

    // Tests of the colour fixture create the frame themselves, so nothing is destroyed when no
    // frame was made.
    void TearDown() override
    {
        if (!frame)
            return;
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    void showHost()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "view host test");
        host = new niRenderWindowFrame(frame);
        frame->SetClientSize(320, 240);
        frame->Show();
    }

    // Asks for a new canvas, waits until the request is carried out, then lets the new canvas
    // settle.
    void recreate(bool stereo)
    {
        host->requestRecreate(stereo);
        ASSERT_TRUE(pumpUntil([this] { return !host->isRecreatePending(); }, 2000));
        pump(50);
    }

    Calls calls;
    MessageLog messages;
    wxFrame* frame = nullptr;
    niRenderWindowFrame* host = nullptr;
};

TEST_F(ViewHostTest, RecreationKeepsTheScene)
{
    auto renderer = std::make_shared<TestRenderer>(&calls, "r");
    niRenderWindow* view = &host->getRenderWindow();
    view->addRenderer(renderer);
    niRenderBaseWindow* old = host->getCanvas();
    calls.clear();
    recreate(false);
    // The canvas is replaced while the render window object and its renderer stay the same.
    EXPECT_NE(host->getCanvas(), old);
    EXPECT_EQ(&host->getRenderWindow(), view);
    EXPECT_EQ(host->getRenderWindow().getCanvas(), host->getCanvas());
    // Each renderer is released once with the old canvas and prepared once for the new one.
    EXPECT_EQ(calls, (Calls{"release r", "prepare r"}));
    EXPECT_EQ(view->getRendererCollection().getRenderers().size(), 1u);
    EXPECT_NE(view->getBuffer(niRenderWindow::BUFFER_SCENE, 0), nullptr);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ViewHostTest, StereoCommandsAskForRecreationOnlyForAChange)
{
    // Stereo is already off, so this command asks for no recreation.
    EXPECT_TRUE(host->getRenderWindow().OnCommand("Render: Stereo off", nullptr));
    EXPECT_FALSE(host->isRecreatePending());
    EXPECT_TRUE(host->getRenderWindow().OnCommand("Render: Stereo on", nullptr));
    EXPECT_TRUE(host->isRecreatePending());
    // Waits until the pending recreation has been carried out.
    ASSERT_TRUE(pumpUntil([this] { return !host->isRecreatePending(); }, 2000));
}

TEST_F(ViewHostTest, StereoRefusedByTheDisplayRunsMonoAndSaysSo)
{
    if (Zantor::Platform::stereoDisplaySupported())
        GTEST_SKIP() << "the display offers stereo";
    host->requestRecreate(true);
    host->setStereoOn(false);
    ASSERT_TRUE(pumpUntil([this] { return !host->isRecreatePending(); }, 2000));
    pump(50);
    EXPECT_FALSE(host->getRenderWindow().isStereoActive());
    // Exactly one message is shown, and the stereo button is no longer allowed.
    EXPECT_EQ(messages.texts, (std::vector<wxString>{"Error: Failed to set stereo mode"}));
    EXPECT_FALSE(host->isStereoButtonAllowed());
}

TEST_F(ViewHostTest, GridButtonSwitchesGridAndAxis)
{
    auto grid = std::make_shared<TestRenderer>();
    auto axis = std::make_shared<TestRenderer>();
    // The first argument is null; only the grid and axis renderers are given here.
    host->getRenderWindow().setDecorations(nullptr, grid, axis);
    // The grid button switches both the grid and the axis together.
    host->setGridShown(false);
    EXPECT_FALSE(grid->isRenderable());
    EXPECT_FALSE(axis->isRenderable());
    host->setGridShown(true);
    EXPECT_TRUE(grid->isRenderable());
    EXPECT_TRUE(axis->isRenderable());
}

// The view host over a display whose colour depth the test chooses before showing it.
class ViewHostColourTest : public ViewHostTest
{
  protected:
    // Does nothing, so each test can set the depth before it calls showHost.
    void SetUp() override {}

    FakeDisplay display{24};
};

TEST_F(ViewHostColourTest, LowColourAtStartHidesTheViewUntilFullColourComes)
{
    // The depth is set low before the host is shown, so the check at start fails.
    display.state.depth = 16;
    showHost();
    pump(300);
    EXPECT_EQ(messages.texts, std::vector<wxString>{kStartMessage});
    EXPECT_FALSE(host->getCanvas()->IsShown());
    EXPECT_TRUE(host->isRecreatePending());

    // When full colour returns the canvas comes back on its own, with no further message.
    display.state.depth = 24;
    EXPECT_TRUE(pumpUntil([this] { return host->getCanvas()->IsShownOnScreen(); }, 2000));
    EXPECT_FALSE(host->isRecreatePending());
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(ViewHostColourTest, DisplayLosingColourWhileRunningHidesTheViewWithOneMessage)
{
    showHost();
    ASSERT_TRUE(pumpUntil([this] { return host->getCanvas()->IsShownOnScreen(); }, 2000));
    niRenderWindow* view = &host->getRenderWindow();

    display.state.depth = 16;
    // The repaint lets the view notice the lower depth while it is running.
    host->getCanvas()->Refresh();
    EXPECT_TRUE(pumpUntil([this] { return !host->getCanvas()->IsShown(); }, 2000));
    pump(200);
    EXPECT_EQ(messages.texts, std::vector<wxString>{kChangeMessage});

    display.state.depth = 24;
    EXPECT_TRUE(pumpUntil([this] { return host->getCanvas()->IsShownOnScreen(); }, 2000));
    // The same render window is kept through hiding and showing.
    EXPECT_EQ(&host->getRenderWindow(), view);
    EXPECT_EQ(messages.texts.size(), 1u);
}

} // namespace

namespace {

// A renderer whose drawing always fails.
class FailingRenderer : public niControls::iRenderer
{
  public:
    // The name is expected to appear in the logged error, along with the exception text.
    FailingRenderer() { setName(L"broken"); }
    void render(niControls::RenderContext&) override { throw std::runtime_error("no vertices"); }
};

// Keeps the error messages logged while it lives.
class ErrorLog : public wxLog
{
  public:
    // Becomes the active log target while it lives and puts the earlier target back when
    // destroyed; only error-level records are kept, as UTF-8.
    ErrorLog() : previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorLog() override { wxLog::SetActiveTarget(previous); }
    std::vector<std::string> errors;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error)
            errors.push_back(text.utf8_string());
    }

  private:
    wxLog* previous;
};

TEST_F(CanvasTest, ARendererThatThrowsIsReportedOnceAndTheRestOfTheSceneDraws)
{
    auto surface = std::make_shared<niTypes::niPolySurface>();
    surface->vertices() = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
    surface->triangles() = {{0, 1, 2}, {0, 2, 3}};
    auto square = std::make_shared<niControls::niPolySurfRenderer>();
    square->setSurface(surface, std::nullopt, 255, 0, 0, L"square");
    ErrorLog log;
    auto broken = std::make_shared<FailingRenderer>();
    // The failing renderer is added first, so the square is drawn after it throws.
    view().addRenderer(broken);
    view().addRenderer(square);
    ASSERT_TRUE(view().OnCommand("Render: Light off", nullptr));
    // Two full scenes are drawn, yet only one error is expected, so a renderer that keeps failing
    // is reported only once.
    for (int pass = 0; pass < 2; ++pass) {
        view().restartScene();
        // The first step may run out of its time on a slow (sanitizer) build; later steps finish.
        ASSERT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 5000));
    }
    const auto scene = view().getBuffer(niRenderWindow::BUFFER_SCENE, 0)->readPixels(true);
    const unsigned char* middle = scene->row(kHeight / 2) + 4 * (kWidth / 2);
    EXPECT_GT(middle[2], 200);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("broken"), std::string::npos);
    EXPECT_NE(log.errors[0].find("no vertices"), std::string::npos);
    // The model-view stack is as it was.
    GLint depth = 0;
    // A depth of 1 shows that the throw left no matrix pushed on the model-view stack.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

} // namespace

namespace {

// A left drag as the render window receives it, with the button state in each event.
void drag(niRenderWindow& window, niRenderWindow::MouseHandler handler, int x, bool held)
{
    // The event type is motion while the button is held and left up otherwise; y is fixed at 100.
    wxMouseEvent event(held ? wxEVT_MOTION : wxEVT_LEFT_UP);
    event.SetPosition({x, 100});
    event.m_leftDown = held;
    // Goes straight to the render window's dispatch with the chosen handler, not through the
    // canvas event handler.
    window.dispatchMouse(handler, event);
}

TEST_F(CanvasTest, LosingTheMouseEndsTheDrag)
{
    niRenderWindow& window = view();
    window.getCamera().setEnabled(true);
    drag(window, &niControls::niMouseListener::onLeftDown, 100, true);
    drag(window, &niControls::niMouseListener::onMotion, 120, true);
    // A press and a motion with the camera on give the capture to the camera and start
    // interacting.
    ASSERT_EQ(window.getCapturedListener(), &window.getCamera());
    ASSERT_TRUE(window.getRenderContext().interacting);

    wxMouseCaptureLostEvent lost(canvas->GetId());
    lost.SetEventObject(canvas);
    // Losing the capture must clear both the captured listener and the interacting flag.
    canvas->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(window.getCapturedListener(), nullptr);
    EXPECT_FALSE(window.getRenderContext().interacting);

    // The pointer moves on with no button held: nothing turns.
    const niTypes::niMatrix4d before = window.getCamera().getModelViewMatrix();
    drag(window, &niControls::niMouseListener::onMotion, 180, false);
    EXPECT_EQ(window.getCamera().getModelViewMatrix(), before);
}

} // namespace

namespace {

TEST_F(CanvasTest, TexturesOfASurfaceAddedWhileHiddenComeAtTheFirstFrameAndGoWithIt)
{
    // Hidden first, so the surface is added while the canvas is not on screen and no texture
    // exists yet.
    frame->Hide();
    ASSERT_TRUE(pumpUntil([this] { return !canvas->IsShownOnScreen(); }, 2000));
    auto square = makeGrid(1, 100.0f);
    for (const auto& v : square->vertices())
        square->wholeTexture().coordinates.emplace_back(v.x / 200 + 0.5f, v.y / 200 + 0.5f);
    square->wholeTexture().image = makeChecker(8);
    auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
    renderer->setSurface(square, std::nullopt, 255, 255, 255, L"textured");
    const int id = view().addRenderer(renderer);
    // Zero means no texture name has been made yet.
    EXPECT_EQ(renderer->textureName(), 0u);

    frame->Show();
    ASSERT_TRUE(pumpUntil([this] { return canvas->IsShownOnScreen(); }, 2000));
    view().restartScene();
    const unsigned int texture = renderer->textureName();
    ASSERT_NE(texture, 0u);
    // The view's GL context must be current before glIsTexture can be asked about its textures.
    ASSERT_TRUE(view().makeCurrent());
    EXPECT_TRUE(glIsTexture(texture));

    // Removing the renderer also deletes its texture.
    view().getRendererCollection().removeRendererById(id);
    ASSERT_TRUE(view().makeCurrent());
    EXPECT_FALSE(glIsTexture(texture));
}

} // namespace

namespace {

// A window manager maps and sizes a new frame some time after it was shown, so files opened at
// start ask for a fit while the canvas is not on screen and has never had a size.
TEST(CanvasFitTest, AFitAskedForBeforeTheCanvasHasASizeFramesTheSceneAtItsFirstFrame)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fit test");
    // The canvas is made with the default size and has never had a size of its own.
    auto* canvas = new niRenderBaseWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "canvas");
    niRenderWindow& view = canvas->getRenderWindow();
    // A small box, 0.04 by 0.02 by 0.02, so only a fit makes it fill the view.
    auto box = std::make_shared<BoxRenderer>(niTypes::niPoint3<float>(-0.02f, -0.01f, -0.01f),
                                             niTypes::niPoint3<float>(0.02f, 0.01f, 0.01f));
    view.getRendererCollection().addRenderer(box);
    // The fit is asked for before the frame is shown.
    ASSERT_TRUE(view.OnCommand("Camera: Fit", nullptr));

    frame->SetClientSize(320, 240);
    frame->Show();
    ASSERT_TRUE(pumpUntil([canvas] { return canvas->IsShownOnScreen(); }, 2000));
    pump(100);
    view.restartScene();
    const niControls::niViewCamera& camera = view.getCamera();
    const auto viewport = camera.getViewport();
    // Start values far outside any window, so the first corner sets each bound.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& corner : box->worldCorners()) {
        const auto w =
            niControls::projectToWindow({corner.x, corner.y, corner.z}, camera.getModelViewMatrix(),
                                        camera.getProjectionMatrix(), viewport);
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    // The projected box must span more than half the width while every corner stays within the
    // viewport, give or take 2 pixels.
    EXPECT_GT((maxX - minX) / viewport[2], 0.5) << minX << ".." << maxX;
    EXPECT_GE(minX, -2);
    EXPECT_LE(maxX, viewport[2] + 2);
    EXPECT_GE(minY, -2);
    EXPECT_LE(maxY, viewport[3] + 2);
    // No fixture here, so the test destroys its own frame and runs idle processing to finish the
    // deletion.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
