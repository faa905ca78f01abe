/*
 * Hosts the view's canvas in a docking layout and turns toolbar actions into commands, settings or
 * tool switches on the render window. A single one-shot timer does two jobs: it delays re-creating
 * the canvas after a stereo request, and it polls the display while it lacks full colour. On each
 * tick, onTimer re-creates the canvas once full colour is present and keeps waiting otherwise, so
 * a colour wait ends in a fresh canvas. Tool switching goes through activateTool, endRun and
 * switchToolsOff, which keep the edit history, the manipulator collection and the tool-state
 * handler in step.
 */
#include "view/niRenderWindowFrame.h"

#include "platform/gl/GLCanvasFormat.h"
#include "view/RenderSettings.h"
#include "view/iObjectSelector.h"
#include "view/niCommandTables.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"
#include "view/viewMessage.h"

#include <wx/image.h>
#include <wx/intl.h>

#include <array>
#include <exception>

namespace niControls {

namespace {

// Indexed by niRenderWindowFrame::RenderModeChoice.
constexpr std::array<const char*, niRenderWindowFrame::RENDER_MODE_CHOICES> kRenderModeCommands{
    kRenderSolidCommand, kRenderWireCommand, kRenderVertexCommand, kRenderWireOverSolidCommand};
// Indexed by RenderSettings::ShadeMode.
constexpr std::array<const char*, 2> kShadingCommands{kShadeSmoothCommand, kShadeFlatCommand};
// Indexed by RenderSettings::BackfaceMode.
constexpr std::array<const char*, 3> kBackfaceCommands{kBackfaceShowCommand, kBackfaceCullCommand,
                                                       kBackfaceBlackCommand};
// The shading and backface arrays are indexed directly by these enum values, so they must keep
// these positions.
static_assert(RenderSettings::FLAT == 1 && RenderSettings::BACKFACE_BLACK == 2);

// Maps a choice to its command, or nullptr when it is out of range, e.g. RENDER_MODE_CHOICES (4)
// or -1; send then does nothing for it.
template <std::size_t N> const char* pick(const std::array<const char*, N>& commands, int choice)
{
    return choice >= 0 && choice < static_cast<int>(N) ? commands[choice] : nullptr;
}

bool displayHasFullColour()
{
    return Zantor::Platform::hasFullColour(Zantor::Platform::currentDisplayState());
}

} // namespace

wxBEGIN_EVENT_TABLE(niRenderWindowFrame, wxWindow)
    EVT_TIMER(niRenderWindowFrame::kFrameTimerId, niRenderWindowFrame::onTimer) wxEND_EVENT_TABLE()

        niRenderWindowFrame::niRenderWindowFrame(wxWindow* parent, bool stereo, bool allowStereo)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "niRenderWindowFrame"),
      timer(this, kFrameTimerId), requestedStereo(stereo), stereoAllowed(allowStereo)
{
    manager.SetManagedWindow(this);
    // The PNG handler is registered only when it is missing, so a second frame does not add a
    // duplicate.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    canvas = new niRenderBaseWindow(this, kCanvasId, wxDefaultPosition, wxDefaultSize, 0, wxEmptyString,
                                    nullptr, nullptr, stereo);
    // Connect before the canvas shows, so that its recreate and tool requests already reach this
    // frame.
    connectCanvas();
    canvas->Show();
    if (displayHasFullColour()) {
        manager.AddPane(canvas, wxAuiPaneInfo().CentrePane().Name("view"));
    } else {
        showViewMessage(_("Error create 3D View window. Screen color must be 32 bit."), _("Message"),
                        wxOK | wxCENTRE);
        canvas->Hide();
        // Without full colour the canvas stays hidden and out of the layout, and the timer polls
        // until the display changes.
        timer.StartOnce(kColourPollMs);
    }
    manager.Update();
}

niRenderWindowFrame::~niRenderWindowFrame()
{
    // Stopped before the layout is taken down, so that no pending re-creation or colour poll fires
    // during destruction.
    timer.Stop();
    manager.UnInit();
}

niRenderWindow& niRenderWindowFrame::getRenderWindow()
{
    return canvas->getRenderWindow();
}

void niRenderWindowFrame::connectCanvas()
{
    canvas->getRenderWindow().setRecreateHandler([this](bool stereo) { requestRecreate(stereo); });
    canvas->getRenderWindow().setToolActivator([this](int id) { activateTool(id); });
    canvas->Bind(wxEVT_KEY_DOWN, &niRenderWindowFrame::onCanvasKey, this);
}

void niRenderWindowFrame::onCanvasKey(wxKeyEvent& event)
{
    // Escape ends a brush or eraser run undone, as the toolbar's cancel button does; the
    // transform tool keeps Escape for the value being typed.
    const int active = getRenderWindow().getManipulators().getActiveId();
    if (event.GetKeyCode() != WXK_ESCAPE ||
        (active != iManipulator::ID_SMOOTH && active != iManipulator::ID_ERASE)) {
        // Skip passes every other key, and Escape while no brush or eraser runs, on to the
        // canvas's other handlers.
        event.Skip();
        return;
    }
    finishTool(true);
}

void niRenderWindowFrame::requestRecreate(bool stereo)
{
    // While the timer runs, whether for a pending re-creation or a colour poll, a new request is
    // dropped rather than restarting the delay.
    if (timer.IsRunning())
        return;
    requestedStereo = stereo;
    timer.StartOnce(kRecreateDelayMs);
}

bool niRenderWindowFrame::isStereoButtonAllowed() const
{
    return stereoAllowed && Zantor::Platform::stereoDisplaySupported();
}

void niRenderWindowFrame::onTimer(wxTimerEvent&)
{
    if (displayHasFullColour())
        recreate();
    else
        waitForColour();
}

void niRenderWindowFrame::recreate()
{
    niRenderBaseWindow* old = canvas;
    // The old canvas is passed to the new one, which is built and connected before the old one is
    // detached and destroyed, so the view is never left without a canvas.
    canvas = new niRenderBaseWindow(this, kCanvasId, wxDefaultPosition, wxDefaultSize, 0, wxEmptyString,
                                    nullptr, old, requestedStereo);
    connectCanvas();
    canvas->Show();
    manager.DetachPane(old);
    old->Destroy();
    manager.AddPane(canvas, wxAuiPaneInfo().CentrePane().Name("view2"));
    manager.Update();
    // The new canvas starts with a stale scene; refresh makes its first paint draw everything.
    canvas->getRenderWindow().refresh();
}

void niRenderWindowFrame::waitForColour()
{
    // The pane is hidden and the message shown only on the first failed poll; later polls just
    // rearm the timer.
    if (canvas->IsShown()) {
        // The layout shows the windows of its visible panes again: hide the pane too.
        wxAuiPaneInfo& pane = manager.GetPane(canvas);
        if (pane.IsOk())
            pane.Hide();
        canvas->Hide();
        manager.Update();
        showViewMessage(
            _("Only 32-bit color depth display mode is supported for 3d output. Please set \"Color "
              "quality\" parameter to \"Highest (32-bit)\" under Settings tab in system Display "
              "properties to enable 3d window"),
            _("Message"), wxOK | wxCENTRE);
    }
    timer.StartOnce(kColourPollMs);
}

void niRenderWindowFrame::send(const char* command)
{
    if (command)
        getRenderWindow().OnCommand(command, nullptr);
}

void niRenderWindowFrame::onHome()
{
    send(kCameraHomeCommand);
}

void niRenderWindowFrame::onFitToView()
{
    send(kCameraFitCommand);
}

void niRenderWindowFrame::setGridShown(bool shown)
{
    niRenderWindow& view = getRenderWindow();
    // Grid and axis switch together, and a part that was never set is skipped.
    for (const auto& part : {view.getGrid(), view.getAxis()}) {
        if (part)
            part->setRenderable(shown);
    }
    view.refresh();
}

void niRenderWindowFrame::setTextureOn(bool on)
{
    send(on ? kTextureOnCommand : kTextureOffCommand);
}

void niRenderWindowFrame::setLightOn(bool on)
{
    send(on ? kLightOnCommand : kLightOffCommand);
}

void niRenderWindowFrame::setStereoOn(bool on)
{
    requestRecreate(on);
}

void niRenderWindowFrame::setRenderMode(int choice)
{
    send(pick(kRenderModeCommands, choice));
}

void niRenderWindowFrame::setShading(int choice)
{
    send(pick(kShadingCommands, choice));
}

void niRenderWindowFrame::setBackface(int choice)
{
    send(pick(kBackfaceCommands, choice));
}

void niRenderWindowFrame::setSelectThrough(bool on)
{
    // The button's meaning is the inverse of the selector's flag: pressed means not visible-only.
    // Without a selector nothing happens.
    if (iObjectSelector* selector = getRenderWindow().getSelector())
        selector->setVisibleOnly(!on);
}

void niRenderWindowFrame::setSelectPaint(bool paint)
{
    send(paint ? kSelectorPaintCommand : kSelectorRectCommand);
}

void niRenderWindowFrame::selectionChanged(int, const std::vector<std::shared_ptr<iRenderer>>&,
                                           iObjectSelector&)
{
    // The arguments are ignored; any selection change only triggers a redraw with the scene drawn
    // anew.
    getRenderWindow().refresh();
}

void niRenderWindowFrame::showToolState(int pressedTool, bool toolRunning)
{
    if (toolState)
        toolState(pressedTool, toolRunning);
}

void niRenderWindowFrame::activateTool(int id)
{
    niRenderWindow& view = getRenderWindow();
    niManipulatorCollection& tools = view.getManipulators();
    const int activeId = tools.getActiveId();
    // Asking for the active tool again does nothing, so the running run is not ended and
    // restarted.
    if (id == activeId)
        return;
    iManipulator* tool = tools.find(id);
    if (id == iManipulator::ID_NONE) {
        switchToolsOff();
    } else if (!tool || !tool->canBegin()) {
        // A tool that cannot start leaves the running one as it was, its button pressed again.
        showToolState(activeId, activeId != iManipulator::ID_NONE);
    } else {
        // The new button is shown pressed before begin, with apply and cancel still offered only
        // if a tool was running.
        showToolState(id, activeId != iManipulator::ID_NONE);
        // The run of the tool being left ends first, as one step of the edit history, so that
        // nothing of it stays pending (an eraser's hidden elements, a hint text) while the next
        // tool works.
        endRun(false);
        // A tool that refuses or throws in begin leaves every tool off, since the previous run has
        // already been ended.
        try {
            if (tool->begin(view.getSelectedRenderers(), view.getContext())) {
                tools.activate(id);
                showToolState(id, true);
            } else {
                switchToolsOff();
            }
        } catch (const std::exception&) {
            switchToolsOff();
        }
    }
    // Every branch redraws and updates the layout, including the refused case.
    view.refresh();
    manager.Update();
}

void niRenderWindowFrame::applyRunningTool()
{
    // With no active tool this does nothing, so nothing reaches the edit history.
    if (getRenderWindow().getManipulators().getActiveId() != iManipulator::ID_NONE)
        finishTool(false);
}

void niRenderWindowFrame::finishTool(bool revert)
{
    // The run ends here with the caller's revert choice; switchToolsOff then calls endRun(false)
    // and switches every tool off.
    endRun(revert);
    switchToolsOff();
    getRenderWindow().refresh();
    manager.Update();
}

void niRenderWindowFrame::endRun(bool revert)
{
    niRenderWindow& view = getRenderWindow();
    iManipulator* active = view.getManipulators().getActive();
    // A tool holding no surfaces has nothing to apply or undo, so finish is not called.
    if (!active || !active->hasTargets())
        return;
    try {
        active->finish(revert, view.getContext());
    } catch (const std::exception&) {
        // The tools go off all the same.
    }
}

void niRenderWindowFrame::switchToolsOff()
{
    endRun(false);
    getRenderWindow().getManipulators().activate(iManipulator::ID_NONE);
    showToolState(iManipulator::ID_NONE, false);
}

} // namespace niControls
