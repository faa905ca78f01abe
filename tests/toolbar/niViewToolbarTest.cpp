/*
 * Tests the view toolbar on a viewer frame fixture: button order, layout positions, the
 * render-mode group changing the drawn pixels, hidden row buttons keeping their slot, switches
 * reaching the view, and tool buttons driving manipulators. ViewToolbarTest adds helpers that lay
 * the toolbar out, find a button's centre and click it, or run a text command on the view.
 * ViewToolButtonsTest registers three RecordingTools and a SwitchRecorder that all write into one
 * shared log. Each test compares the ordered begin, finish, switch and key entries after a click,
 * then clears the log with takeLog. Key tests send synthetic key-down events to the canvas and
 * check whether each event went on past the view.
 */
#include "toolbar/niViewToolbar.h"
#include "geometry/niPolySurface.h"
#include "tests/toolbar/ViewerFrameFixture.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "tools/niPolySurfRenderer.h"
#include "view/niCommandResults.h"
#include "view/niRenderWindowFrame.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using niControls::niTBButton;
using niControls::niViewToolbar;

namespace {

class ViewToolbarTest : public ViewerFrameFixture
{
  protected:
    void SetUp() override { ViewerFrameFixture::SetUp(); }

    // Lays the toolbar out before reading a rectangle, so the result reflects current visibility
    // and canvas size rather than an older layout.
    niControls::niTBRect rectOf(niViewToolbar::Button button)
    {
        buttons->getToolbar().layout();
        return buttons->getToolbar().rectOf(*buttons->getButton(button));
    }
    wxPoint centreOf(niViewToolbar::Button button)
    {
        const niControls::niTBRect rect = rectOf(button);
        // Integer halving of the rectangle, e.g. left 5 and right 37 give x 21.
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void clickOn(niViewToolbar::Button button)
    {
        const wxPoint at = centreOf(button);
        click(at.x, at.y);
    }
    // Runs a text command on the view and returns the integer it left in the results, e.g. 1 for
    // "Render: Render get" once wireframe is chosen.
    int ask(const char* command)
    {
        niControls::niCommandResults results;
        view().OnCommand(command, &results);
        return results.value;
    }
};

// Counts strongly red pixels in a 4-byte-per-pixel image: the third byte must exceed 150 while the
// first two stay below 80.
int countRed(const niTypes::niImage<unsigned char>& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* pixel = picture.row(y);
        for (int x = 0; x < picture.width; ++x, pixel += 4)
            count += pixel[2] > 150 && pixel[1] < 80 && pixel[0] < 80;
    }
    return count;
}

TEST_F(ViewToolbarTest, ButtonsComeInTheirOrderWithApplyAndCancelHiddenUntilATool)
{
    std::vector<int> expected;
    // Expected ids in enum order; the toolbar's element ids must match this sequence exactly,
    // starting at 1.
    for (int button = 0; button < niViewToolbar::BUTTON_COUNT; ++button)
        expected.push_back(buttons->getId(static_cast<niViewToolbar::Button>(button)));
    EXPECT_EQ(buttons->getToolbar().getElementIds(), expected);
    EXPECT_EQ(expected.front(), 1);

    EXPECT_FALSE(buttons->getButton(niViewToolbar::BUTTON_APPLY)->isVisible());
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_GRID));
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_TEXTURE));
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_SOLID));
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_BLACK));
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_WIREFRAME));
    EXPECT_EQ(buttons->getButton(niViewToolbar::BUTTON_STEREO)->isVisible(),
              viewFrame().isStereoButtonAllowed());

    settle();
    view().refresh();
    screen();
    // Buttons are 32 wide with a 4-pixel gap after a 5-pixel margin, so FIT starts at 41; GRID is
    // expected at 81, 4 past a plain third slot at 77.
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_HOME).left, 5);
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_HOME).top, 5);
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_FIT).left, 5 + 32 + 4);
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_GRID).left, 5 + 2 * 36 + 4);

    // Once shown, apply and cancel are anchored to the bottom-right of the client area: apply at
    // width-101 and height-51, cancel 50 further right at width-51.
    buttons->setToolButtonsShown(true);
    const wxSize size = canvas->GetClientSize();
    const niControls::niTBRect apply = rectOf(niViewToolbar::BUTTON_APPLY);
    EXPECT_EQ(apply.left, size.GetWidth() - 101);
    EXPECT_EQ(apply.top, size.GetHeight() - 51);
    EXPECT_EQ(apply.right - apply.left, 32) << "the picture beside the program was loaded";
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_CANCEL).left, size.GetWidth() - 51);
}

TEST_F(ViewToolbarTest, WireframeInTheOpenedRenderModeGroupChangesTheDrawnSurface)
{
    // A 600 by 600 square in the z=0 plane, two triangles, drawn in red.
    auto surface = std::make_shared<niTypes::niPolySurface>();
    surface->vertices() = {{-300, -300, 0}, {300, -300, 0}, {300, 300, 0}, {-300, 300, 0}};
    surface->triangles() = {{0, 1, 2}, {0, 2, 3}};
    auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
    renderer->setSurface(surface, std::nullopt, 255, 0, 0, L"square");
    view().addRenderer(renderer);
    // Lighting off keeps the solid fill flat red, so countRed matches it evenly.
    view().OnCommand("Render: Light off", nullptr);
    view().restartScene();
    const int solidRed = countRed(scene());
    // A large baseline makes the later quarter comparison meaningful.
    ASSERT_GT(solidRed, 10000);

    // The first click opens the group so the wireframe button can be hit; choosing wireframe must
    // close the group again.
    clickOn(niViewToolbar::BUTTON_RENDER_MODE);
    ASSERT_TRUE(buttons->getButton(niViewToolbar::BUTTON_RENDER_MODE)->isOpen());
    clickOn(niViewToolbar::BUTTON_WIREFRAME);
    EXPECT_EQ(ask("Render: Render get"), 1);
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_WIREFRAME));
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_SOLID));
    EXPECT_FALSE(buttons->getButton(niViewToolbar::BUTTON_RENDER_MODE)->isOpen());
    view().restartScene();
    // Wireframe draws edges only, so fewer than a quarter of the solid red pixels may remain.
    EXPECT_LT(countRed(scene()), solidRed / 4);
}

TEST_F(ViewToolbarTest, AHiddenRowButtonKeepsItsPlaceSoTheOtherButtonsStay)
{
    niControls::niTBButtonParams params;
    params.normal = buttons->getButton(niViewToolbar::BUTTON_HOME)->getPicture(niTBButton::PICTURE_NORMAL);
    // The new button reuses HOME's normal picture and is placed first, pushing HOME to 5+36+4=45.
    const int added = buttons->addRowButton(params);
    std::vector<int> shown;
    for (auto button : {niViewToolbar::BUTTON_HOME, niViewToolbar::BUTTON_GRID, niViewToolbar::BUTTON_ERASER})
        shown.push_back(rectOf(button).left);
    ASSERT_EQ(shown[0], 5 + 36 + 4) << "the added button comes first";

    // Hiding the added button must leave every other left edge where it was.
    buttons->getToolbar().setVisible(added, false);
    std::vector<int> hidden;
    for (auto button : {niViewToolbar::BUTTON_HOME, niViewToolbar::BUTTON_GRID, niViewToolbar::BUTTON_ERASER})
        hidden.push_back(rectOf(button).left);
    EXPECT_EQ(hidden, shown);
}

TEST_F(ViewToolbarTest, SwitchesReachTheViewAndUnconnectedToolsStayReleased)
{
    // Grid and light start pressed, so one click releases each; the light switch must also set
    // lightOn to 0 in the view's default settings.
    clickOn(niViewToolbar::BUTTON_GRID);
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_GRID));
    clickOn(niViewToolbar::BUTTON_LIGHT);
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_LIGHT));
    EXPECT_EQ(view().getRendererCollection().getDefaultSettings().lightOn, 0);

    // With no action attached the eraser stays released; once setAction is given, a click presses
    // it and calls the action exactly once with true.
    clickOn(niViewToolbar::BUTTON_ERASER);
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_ERASER));
    std::vector<bool> calls;
    buttons->setAction(niViewToolbar::BUTTON_ERASER, [&calls](bool on) { calls.push_back(on); });
    clickOn(niViewToolbar::BUTTON_ERASER);
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_ERASER));
    EXPECT_EQ(calls, std::vector<bool>{true});
}

// A tool that records what the frame asks of it: it takes a run when told to and may throw.
class RecordingTool : public niControls::iManipulator
{
  public:
    // log refers to a vector owned by the caller, which must outlive the tool.
    RecordingTool(int toolId, std::vector<std::string>& record) : id(toolId), log(record) {}

    void render(niControls::RenderContext&) override {}
    bool begin(const std::vector<std::shared_ptr<niControls::iRenderer>>& selected,
               niControls::RenderContext&) override
    {
        log.push_back("begin " + std::to_string(id) + " with " + std::to_string(selected.size()));
        if (throws)
            throw std::runtime_error("tool failed");
        // running follows takes, so hasTargets is true only during an accepted run and false again
        // after finish.
        running = takes;
        return takes;
    }
    void finish(bool revert, niControls::RenderContext&) override
    {
        log.push_back("finish " + std::to_string(id) + (revert ? " revert" : " keep"));
        running = false;
    }
    bool canBegin() const override { return takes; }
    int getId() const override { return id; }
    bool hasTargets() const override { return running; }
    // Uses every key it is given, as a tool with letter keys does.
    void onKeyDown(wxKeyEvent& event, niControls::niRenderWindow&) override
    {
        // Records the id and the key code, e.g. Escape gives "key 1 27" and 'S' gives "key 1 83".
        log.push_back("key " + std::to_string(id) + " " + std::to_string(event.GetKeyCode()));
        event.Skip();
    }

    int id;
    std::vector<std::string>& log;
    // takes decides both canBegin and begin's result; throws makes begin throw after it has
    // logged.
    bool takes = true;
    bool throws = false;
    bool running = false;
};

struct SwitchRecorder : niControls::niManipulatorCollEvent
{
    explicit SwitchRecorder(std::vector<std::string>& record) : log(record) {}
    // Writes "tool N on" or "tool N off" into the same log, so switch events can be checked in
    // order against begin and finish.
    void manipulatorChanged(int id, bool active) override
    {
        log.push_back("tool " + std::to_string(id) + (active ? " on" : " off"));
    }
    std::vector<std::string>& log;
};

class ViewToolButtonsTest : public ViewToolbarTest
{
  protected:
    void SetUp() override
    {
        ViewToolbarTest::SetUp();
        // Tool ids 1 to 3; the view takes ownership, and tools keeps plain pointers so tests can
        // change takes and throws later.
        for (int id = 1; id <= 3; ++id) {
            auto tool = std::make_unique<RecordingTool>(id, log);
            tools[id - 1] = tool.get();
            view().addManipulator(std::move(tool));
        }
        // recorder can reference log because log is declared before it and so is built first.
        view().getManipulators().addListener(&recorder);
        // One surface with a selection: what the tools are offered.
        auto surface = std::make_shared<niTypes::niPolySurface>();
        surface->vertices() = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
        surface->triangles() = {{0, 1, 2}};
        auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
        renderer->setSurface(surface, std::nullopt, 255, 0, 0, L"triangle");
        // Only the first renderer has a selection; the second is empty, and "with 1" in the log
        // shows that only the selected renderer is offered.
        renderer->setSelection(niControls::iRenderer::SELECT_POLYGON, {0});
        view().addRenderer(renderer);
        view().addRenderer(std::make_shared<niControls::niPolySurfRenderer>());
    }

    // The pressed tool buttons and whether apply and cancel are shown, as one text.
    std::string buttonState() const
    {
        // One digit per tool button, e.g. "100 confirm" while transform runs with apply and cancel
        // shown.
        std::string state;
        for (auto button : {niViewToolbar::BUTTON_TRANSFORM, niViewToolbar::BUTTON_SMOOTH_BRUSH,
                            niViewToolbar::BUTTON_ERASER})
            state += buttons->isPressed(button) ? "1" : "0";
        const bool apply = buttons->getButton(niViewToolbar::BUTTON_APPLY)->isVisible();
        const bool cancel = buttons->getButton(niViewToolbar::BUTTON_CANCEL)->isVisible();
        // Apply and cancel must always be shown or hidden together.
        EXPECT_EQ(apply, cancel);
        return state + (apply ? " confirm" : "");
    }
    // Returns the entries so far and leaves the log empty.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    SwitchRecorder recorder{log};
    std::array<RecordingTool*, 3> tools{};
};

using Log = std::vector<std::string>;

TEST_F(ViewToolButtonsTest, AToolButtonStartsItsToolOnTheSelectionAndSwitchingEndsTheRunBefore)
{
    clickOn(niViewToolbar::BUTTON_TRANSFORM);
    // Transform maps to tool 1, smooth brush to 2 and eraser to 3, as the logs show.
    EXPECT_EQ(takeLog(), (Log{"begin 1 with 1", "tool 1 on"}));
    EXPECT_EQ(buttonState(), "100 confirm");
    EXPECT_EQ(view().getManipulators().getActiveId(), 1);

    clickOn(niViewToolbar::BUTTON_SMOOTH_BRUSH);
    // Switching finishes the old run keeping its result before the new one begins; the listener
    // hears both changes only afterwards, off before on.
    EXPECT_EQ(takeLog(), (Log{"finish 1 keep", "begin 2 with 1", "tool 1 off", "tool 2 on"}));
    EXPECT_EQ(buttonState(), "010 confirm");

    // The pressed button again switches its tool off; the run ends keeping its result.
    clickOn(niViewToolbar::BUTTON_SMOOTH_BRUSH);
    EXPECT_EQ(takeLog(), (Log{"finish 2 keep", "tool 2 off"}));
    EXPECT_EQ(buttonState(), "000");
    EXPECT_EQ(view().getManipulators().getActiveId(), 0);
}

TEST_F(ViewToolButtonsTest, ApplyKeepsAndCancelUndoesThenEveryToolIsOff)
{
    const struct
    {
        niViewToolbar::Button button;
        const char* finish;
    } cases[] = {{niViewToolbar::BUTTON_APPLY, "finish 3 keep"},
                 {niViewToolbar::BUTTON_CANCEL, "finish 3 revert"}};
    // Each case starts the eraser, drops its log, then checks that apply keeps and cancel reverts;
    // both leave every tool off, so the next case starts clean.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finish);
        clickOn(niViewToolbar::BUTTON_ERASER);
        ASSERT_EQ(buttonState(), "001 confirm");
        takeLog();
        clickOn(c.button);
        EXPECT_EQ(takeLog(), (Log{c.finish, "tool 3 off"}));
        EXPECT_EQ(buttonState(), "000");
    }
}

// A switch to a tool that cannot start leaves the running run as it was; a tool that fails once
// started leaves every tool off, the run it replaced applied.
TEST_F(ViewToolButtonsTest, AToolThatCannotStartLeavesTheRunningRunAndOneThatFailsLeavesEveryToolOff)
{
    clickOn(niViewToolbar::BUTTON_TRANSFORM);
    // Tool 2 cannot begin, so the click logs nothing new: no begin, no finish of tool 1, and tool
    // 1 stays active.
    tools[1]->takes = false;
    clickOn(niViewToolbar::BUTTON_SMOOTH_BRUSH);
    EXPECT_EQ(takeLog(), (Log{"begin 1 with 1", "tool 1 on"}));
    EXPECT_EQ(buttonState(), "100 confirm");
    EXPECT_EQ(view().getManipulators().getActiveId(), 1);

    tools[2]->throws = true;
    // Tool 3 throws inside begin after tool 1 was already finished, so only "tool 1 off" follows,
    // no "tool 3 on", and the active id drops to 0.
    clickOn(niViewToolbar::BUTTON_ERASER);
    EXPECT_EQ(takeLog(), (Log{"finish 1 keep", "begin 3 with 1", "tool 1 off"}));
    EXPECT_EQ(buttonState(), "000");
    EXPECT_EQ(view().getManipulators().getActiveId(), 0);
}

} // namespace

namespace {

// A key pressed in the canvas; true when it went on past the view (to the frame's menus).
bool pressKey(wxWindow& canvas, int keyCode, int modifiers)
{
    // The key code is set directly, Ctrl and Alt come from the modifier mask, and the canvas's own
    // handler processes it; GetSkipped reports whether it went on.
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    event.SetAltDown((modifiers & wxMOD_ALT) != 0);
    event.SetEventObject(&canvas);
    canvas.GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
}

TEST_F(ViewToolButtonsTest, EscapeInTheViewCancelsABrushOrEraserRunAsTheCancelButtonDoes)
{
    const struct
    {
        niViewToolbar::Button button;
        Log escaped;
        const char* state;
    } cases[] = {{niViewToolbar::BUTTON_TRANSFORM, {"key 1 27"}, "100 confirm"},
                 {niViewToolbar::BUTTON_SMOOTH_BRUSH, {"finish 2 revert", "tool 2 off"}, "000"},
                 {niViewToolbar::BUTTON_ERASER, {"finish 3 revert", "tool 3 off"}, "000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        clickOn(c.button);
        takeLog();
        pressKey(*canvas, WXK_ESCAPE, 0);
        EXPECT_EQ(takeLog(), c.escaped);
        EXPECT_EQ(buttonState(), c.state);
        // Ends any run still open so the next case starts with no tool, and drops its log.
        viewFrame().finishTool(false);
        takeLog();
    }
}

TEST_F(ViewToolButtonsTest, MenuShortcutsPassTheViewWhileATool)
{
    // A File menu with Alt-O and Ctrl-S accelerators and an Alt-F mnemonic; SetMenuBar hands the
    // bar to the frame.
    auto* file = new wxMenu;
    file->Append(wxID_OPEN, "&Open...\tAlt-O");
    file->Append(wxID_SAVEAS, "S&ave as...\tCtrl-S");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    frame->SetMenuBar(bar);
    clickOn(niViewToolbar::BUTTON_TRANSFORM);
    takeLog();

    const struct
    {
        int key;
        int modifiers;
        bool passes;
        Log seen;
    } cases[] = {{'S', wxMOD_CONTROL, true, {}},
                 {'O', wxMOD_ALT, true, {}},
                 {'F', wxMOD_ALT, true, {}},
                 {'S', 0, false, {"key 1 83"}},
                 {'7', 0, false, {"key 1 55"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.modifiers));
        EXPECT_EQ(pressKey(*canvas, c.key, c.modifiers), c.passes);
        EXPECT_EQ(takeLog(), c.seen);
    }
    viewFrame().finishTool(false);
    // A key no listener uses goes on as well.
    EXPECT_TRUE(pressKey(*canvas, 'Q', 0));
}

} // namespace
