#pragma once

#include <wx/aui/framemanager.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>

namespace niControls {

class niRenderBaseWindow;
class niRenderWindow;

// The host of the 3D view inside the main frame: it keeps the canvas in a docking layout,
// re-creates the canvas (keeping the scene) when stereo is switched or the display changes,
// hides the view while the display lacks full colour, and carries out the actions of the view's
// toolbar buttons.
class niRenderWindowFrame : public wxWindow
{
  public:
    // Shows which tool button is pressed (0: none) and whether apply and cancel are offered.
    using ToolStateHandler = std::function<void(int pressedTool, bool toolRunning)>;

    static constexpr int kCanvasId = 28823;
    static constexpr int kFrameTimerId = 28824;
    static constexpr int kRecreateDelayMs = 1;
    static constexpr int kColourPollMs = 50;

    explicit niRenderWindowFrame(wxWindow* parent, bool stereo = false, bool allowStereo = true);
    ~niRenderWindowFrame() override;

    niRenderBaseWindow* getCanvas() const { return canvas; }
    niRenderWindow& getRenderWindow();

    // Asks for a new canvas with the stereo state; ignored while a re-creation is pending.
    void requestRecreate(bool stereo);
    bool isRecreatePending() const { return timer.IsRunning(); }
    // Whether the toolbar offers the stereo button: allowed and the display has a stereo visual.
    bool isStereoButtonAllowed() const;

    // The toolbar buttons' actions.
    void onHome();
    void onFitToView();
    void setGridShown(bool shown);
    void setTextureOn(bool on);
    void setLightOn(bool on);
    void setStereoOn(bool on);
    // Render mode 0 solid, 1 wireframe, 2 points, 3 wire over solid.
    void setRenderMode(int choice);
    // Shading 0 smooth, 1 flat.
    void setShading(int choice);
    // Back faces 0 show, 1 cull, 2 black.
    void setBackface(int choice);

    void setToolStateHandler(ToolStateHandler handler) { toolState = std::move(handler); }
    // Switches tool id on over the selected surfaces, or every tool off for 0; nothing when id
    // is the active tool already. A tool that refuses or fails leaves every tool off.
    void activateTool(int id);
    // Ends the active tool's run, keeping its result or undoing it, and switches tools off.
    void finishTool(bool revert);

  private:
    void onTimer(wxTimerEvent& event);
    void recreate();
    void waitForColour();
    void connectCanvas();
    void send(const char* command);
    // Ends the active tool's run, if it holds surfaces; an exception of the tool is swallowed.
    void endRun(bool revert);
    // Ends the active tool's run keeping its result, switches every tool off and says so.
    void switchToolsOff();
    void showToolState(int pressedTool, bool toolRunning);

    wxAuiManager manager;
    niRenderBaseWindow* canvas = nullptr;
    wxTimer timer;
    bool requestedStereo = false;
    bool stereoAllowed = true;
    ToolStateHandler toolState;

    wxDECLARE_EVENT_TABLE();
};

} // namespace niControls
