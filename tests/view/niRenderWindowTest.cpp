/*
 * Tests how the render window routes mouse and key input, commands and drawing through its
 * listeners, its tools, its camera and its renderer collection. The fixture registers three
 * recording listeners that append "name kind" to one shared log, so the order of the log is the
 * order of dispatch. A listener ends the walk by setting the event's skipped flag when its
 * consumes field names the event's kind. Later tests add a recording tool to show where tools fall
 * in the input order, which selections a tool command offers and in which draw pass the active
 * tool is drawn.
 */
#include "GLTestWindow.h"
#include "TestRenderers.h"
#include "view/niCommandResults.h"
#include "view/niEventListener.h"

#include <wx/event.h>

using niControls::niEventListener;
using niControls::niMouseListener;
using niControls::niRenderWindow;

namespace {

// Records every event it sees under its name and consumes the kinds it is told to.
class RecordingListener : public niEventListener
{
  public:
    // Holds a reference to the log, so the log must outlive the listener; the fixture declares
    // calls before the three listeners, so it is built first and destroyed last.
    RecordingListener(std::vector<std::string>& log, std::string tag) : calls(log), name(std::move(tag)) {}

    void onLeftDown(wxMouseEvent& e, niRenderWindow&) override { record("leftDown", e); }
    void onLeftUp(wxMouseEvent& e, niRenderWindow&) override { record("leftUp", e); }
    void onLeftDClick(wxMouseEvent& e, niRenderWindow&) override { record("dclick", e); }
    void onRightUp(wxMouseEvent& e, niRenderWindow&) override { record("rightUp", e); }
    void onMotion(wxMouseEvent& e, niRenderWindow&) override { record("motion", e); }
    void onWheel(wxMouseEvent& e, niRenderWindow&) override { record("wheel", e); }
    void onClick(wxMouseEvent& e, niRenderWindow&) override { record("click", e); }
    // Keys arrive as wxKeyEvent, so they cannot share record(); the same rule applies with "key"
    // as the kind.
    void onKeyDown(wxKeyEvent& e, niRenderWindow&) override
    {
        calls.push_back(name + " key");
        if (consumes == "key")
            e.Skip();
    }

    // Set by a test to one recorded kind, such as "wheel", "click" or "key"; events of any other
    // kind pass on to the next listener.
    std::string consumes;

  private:
    // Logs before deciding, so a consuming listener still shows up as the last entry of the walk;
    // the skipped flag is what the window reads as consumed.
    void record(const std::string& kind, wxMouseEvent& e)
    {
        calls.push_back(name + " " + kind);
        if (consumes == kind)
            e.Skip();
    }

    // One log shared by every listener in the fixture, so entries from different listeners
    // interleave in dispatch order.
    std::vector<std::string>& calls;
    std::string name;
};

class RenderWindowTest : public GLViewTest
{
  protected:
    void SetUp() override
    {
        GLViewTest::SetUp();
        // The camera is itself an input listener of the window; disabling it keeps it from
        // reacting to the synthetic events, so only the three recorders act.
        view().getCamera().setEnabled(false);
        // Added in the order first, second, third; dispatch walks the list from its end, so third
        // hears input before the others.
        for (auto* listener : {&first, &second, &third})
            view().addListener(listener);
    }

    // The event's type does not pick the handler: the member pointer does, so one motion-type
    // event serves every mouse handler.
    void mouse(niRenderWindow::MouseHandler handler)
    {
        wxMouseEvent event(wxEVT_MOTION);
        view().dispatchMouse(handler, event);
    }

    void key()
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = 'q';
        // onKeyDown is the only key handler the recording listener overrides, so it is the one
        // these tests drive.
        view().dispatchKey(&niControls::niKeyboardListener::onKeyDown, event);
    }

    std::vector<std::string> calls;
    RecordingListener first{calls, "first"};
    RecordingListener second{calls, "second"};
    RecordingListener third{calls, "third"};
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(RenderWindowTest, TheLastListenerSeesInputFirstAndTheFirstToConsumeItEndsTheWalk)
{
    mouse(&niMouseListener::onMotion);
    EXPECT_EQ(calls, (Calls{"third motion", "second motion", "first motion"}));

    calls.clear();
    // second consumes the wheel, so the walk stops there and first never sees it.
    second.consumes = "wheel";
    mouse(&niMouseListener::onWheel);
    EXPECT_EQ(calls, (Calls{"third wheel", "second wheel"}));

    calls.clear();
    // third is first in the walk, so consuming the key ends the walk at its first call.
    third.consumes = "key";
    key();
    EXPECT_EQ(calls, Calls{"third key"});
}

TEST_F(RenderWindowTest, ADisabledListenerNeverReceivesInput)
{
    // A disabled listener is passed over for mouse and keys alike without ending the walk, so
    // first still sees every event.
    second.setEnabled(false);
    mouse(&niMouseListener::onLeftDown);
    mouse(&niMouseListener::onLeftDClick);
    key();
    EXPECT_EQ(calls, (Calls{"third leftDown", "first leftDown", "third dclick", "first dclick", "third key",
                            "first key"}));
}

TEST_F(RenderWindowTest, ACapturingListenerAloneReceivesTheMouse)
{
    // captureInput returns true when the capture is granted; from then on these four mouse
    // handlers reach only first, and second and third are bypassed.
    ASSERT_TRUE(view().captureInput(&first));
    mouse(&niMouseListener::onLeftDown);
    mouse(&niMouseListener::onMotion);
    mouse(&niMouseListener::onWheel);
    mouse(&niMouseListener::onRightUp);
    EXPECT_EQ(calls, (Calls{"first leftDown", "first motion", "first wheel", "first rightUp"}));
}

TEST_F(RenderWindowTest, KeysAndDoubleClicksIgnoreTheCapture)
{
    // Double clicks and keys walk the whole list in the usual last-to-first order even while first
    // holds the capture.
    ASSERT_TRUE(view().captureInput(&first));
    mouse(&niMouseListener::onLeftDClick);
    key();
    EXPECT_EQ(calls, (Calls{"third dclick", "second dclick", "first dclick", "third key", "second key",
                            "first key"}));
}

TEST_F(RenderWindowTest, AClickGoesToTheCapturingListenerFirstAndThenToTheList)
{
    ASSERT_TRUE(view().captureInput(&second));
    // The capturing listener gets the click first; since it does not consume it, the click then
    // walks the whole list, so second appears twice: once as the holder and once in its place in
    // the list.
    mouse(&niMouseListener::onClick);
    EXPECT_EQ(calls, (Calls{"second click", "third click", "second click", "first click"}));

    calls.clear();
    // Now the holder consumes the click on its first call, so the walk of the list never starts.
    second.consumes = "click";
    mouse(&niMouseListener::onClick);
    EXPECT_EQ(calls, Calls{"second click"});
}

TEST_F(RenderWindowTest, OnlyOneListenerHoldsTheCaptureAndOnlyItCanReleaseIt)
{
    // A second capture by the holder succeeds again; a capture by any other listener fails, and a
    // release by a listener that does not hold the capture is ignored.
    EXPECT_TRUE(view().captureInput(&first));
    EXPECT_TRUE(view().captureInput(&first));
    EXPECT_FALSE(view().captureInput(&second));
    view().releaseInput(&second);
    EXPECT_EQ(view().getCapturedListener(), &first);
    view().releaseInput(&first);
    EXPECT_EQ(view().getCapturedListener(), nullptr);
    EXPECT_TRUE(view().captureInput(&second));
}

TEST_F(RenderWindowTest, CommandsGoToTheRendererCollectionAndTheCamera)
{
    niControls::niCommandResults results;
    // The window passes camera commands to the camera; 1 is the answer for the default perspective
    // projection, as the camera tests show by switching to orthographic and reading 0.
    EXPECT_TRUE(view().OnCommand("Camera: Projection get", &results));
    EXPECT_EQ(results.value, 1);
    view().getRendererCollection().addRenderer(std::make_shared<TestRenderer>());
    // "Render: Wire" followed by "Render: Render get" answers 1, the wire row of the collection
    // tests.
    EXPECT_TRUE(view().OnCommand("Render: Wire", nullptr));
    EXPECT_TRUE(view().OnCommand("Render: Render get", &results));
    EXPECT_EQ(results.value, 1);
    // The camera knows "Camera: Home"; commands are matched on their exact text, so this
    // lower-case spelling is refused by every handler.
    EXPECT_FALSE(view().OnCommand("Camera: home", &results));
    EXPECT_FALSE(view().OnCommand("Unknown", &results));
}

TEST_F(RenderWindowTest, FittingAnEmptySceneIsACommandThatLeavesTheCameraAlone)
{
    niControls::niViewCamera& camera = view().getCamera();
    camera.setViewport(kWidth, kHeight);
    camera.lookAt({0, 0, 1500}, {0, 0, 0}, {0, 1, 0}, true);
    const auto modelView = camera.getModelViewMatrix();
    const auto projection = camera.getProjectionMatrix();
    // The command counts as handled even though the empty scene gives the fit nothing to frame,
    // and both matrices stay as they were.
    EXPECT_TRUE(view().OnCommand("Camera: Fit", nullptr));
    EXPECT_EQ(camera.getModelViewMatrix(), modelView);
    EXPECT_EQ(camera.getProjectionMatrix(), projection);
}

namespace {

// A tool that records its input, the selections it is offered and the passes it is drawn in.
class RecordingTool : public niControls::iManipulator
{
  public:
    // The layer is a member of the base class, so it is set in the body rather than in the
    // initialiser list.
    RecordingTool(std::vector<std::string>& log, int drawLayer) : calls(log) { layer = drawLayer; }

    void onMotion(wxMouseEvent&, niRenderWindow&) override { calls.push_back("tool motion"); }
    void render(niControls::RenderContext&) override
    {
        // Logs the layer it reads back, so the layer test can tell which pass drew the tool.
        calls.push_back("draw " + std::to_string(getLayer()));
    }
    bool begin(const std::vector<std::shared_ptr<niControls::iRenderer>>& selected,
               niControls::RenderContext&) override
    {
        // Logs how many renderers the tool is offered, which shows that only the selected ones
        // reach it.
        calls.push_back("begin " + std::to_string(selected.size()));
        return true;
    }
    void finish(bool, niControls::RenderContext&) override {}
    bool canBegin() const override { return true; }
    // This id ties the tool to activate(ID_TRANSFORM) and to the "Manipulator: Transform" command.
    int getId() const override { return ID_TRANSFORM; }
    bool hasTargets() const override { return false; }
    bool OnCommand(const std::string& command, niControls::niCommandResults*) override
    {
        if (command != "Manipulator: Transform")
            return false;
        // The tool turns itself on when it recognises its command.
        setEnabled(true);
        return true;
    }

  private:
    std::vector<std::string>& calls;
};

class SelectedRenderer : public TestRenderer
{
  public:
    // Reports a selection, so a tool command offers this renderer to the active tool.
    bool hasSelection() const override { return true; }
};

} // namespace

TEST_F(RenderWindowTest, ToolsSeeInputAfterLaterListenersAndBeforeTheRenderers)
{
    auto tool = std::make_unique<RecordingTool>(calls, niControls::iRenderer::LAYER_SCENE);
    RecordingTool& added = *tool;
    view().addManipulator(std::move(tool));
    mouse(&niMouseListener::onMotion);
    // A tool is added disabled, so the first motion reaches only the listeners.
    EXPECT_EQ(calls, (Calls{"third motion", "second motion", "first motion"})) << "added disabled";

    calls.clear();
    // Activating the tool enables it; it then sees motion after all three listeners, since none of
    // them consumes it.
    view().getManipulators().activate(niControls::iManipulator::ID_TRANSFORM);
    EXPECT_TRUE(added.isEnabled());
    mouse(&niMouseListener::onMotion);
    EXPECT_EQ(calls, (Calls{"third motion", "second motion", "first motion", "tool motion"}));
}

TEST_F(RenderWindowTest, AToolCommandOffersTheSelectedRenderersToTheActiveTool)
{
    view().addManipulator(std::make_unique<RecordingTool>(calls, niControls::iRenderer::LAYER_SCENE));
    EXPECT_TRUE(view().OnCommand("Manipulator: Transform", nullptr));
    // With no renderer selected, the command still succeeds but begin is never called.
    EXPECT_TRUE(calls.empty()) << "nothing selected, nothing offered";

    view().getRendererCollection().addRenderer(std::make_shared<TestRenderer>());
    view().getRendererCollection().addRenderer(std::make_shared<SelectedRenderer>());
    EXPECT_TRUE(view().OnCommand("Manipulator: Transform", nullptr));
    // Of the two renderers only the SelectedRenderer is offered, so begin logs a count of 1.
    EXPECT_EQ(calls, Calls{"begin 1"});

    calls.clear();
    // "Manipulator: Off" is answered with false, yet it still leaves no tool active: the active id
    // reads 0.
    EXPECT_FALSE(view().OnCommand("Manipulator: Off", nullptr));
    EXPECT_EQ(view().getManipulators().getActiveId(), 0);
}

TEST_F(RenderWindowTest, TheActiveToolIsDrawnInThePassOfItsLayer)
{
    using niControls::iRenderer;
    for (int layer : {iRenderer::LAYER_SCENE, iRenderer::LAYER_OVERLAY, iRenderer::LAYER_FINAL}) {
        calls.clear();
        // A fresh window for each layer keeps the draw passes of one round out of the next.
        GLTestWindow host(kWidth, kHeight);
        host.view().addManipulator(std::make_unique<RecordingTool>(calls, layer));
        // resize() draws a frame, which is how this test drives the render passes; a tool that has
        // only been added is not drawn.
        host.view().resize();
        EXPECT_TRUE(calls.empty()) << "a disabled tool is not drawn";
        host.view().getManipulators().activate(niControls::iManipulator::ID_TRANSFORM);
        host.view().resize();
        // Once active, the tool is drawn exactly once per frame, in the pass that matches its own
        // layer.
        EXPECT_EQ(calls, Calls{"draw " + std::to_string(layer)});
    }
}
