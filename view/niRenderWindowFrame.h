#pragma once

#include "view/niObjectSelectorlListener.h"

#include <wx/aui/framemanager.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>

namespace niControls {

class niRenderBaseWindow;
class niRenderWindow;

// The host of the 3D view inside the main frame: it keeps the canvas in a docking layout,
// re-creates the canvas (keeping the scene) when stereo is switched or the display changes,
// hides the view while the display lacks full colour, carries out the actions of the view's
// toolbar buttons and redraws the view when the selection changes.
class niRenderWindowFrame : public wxWindow, public niObjectSelectorlListener
{
  public:
    // Shows which tool button is pressed (0: none) and whether apply and cancel are offered.
    using ToolStateHandler = std::function<void(int pressedTool, bool toolRunning)>;

    // The render modes setRenderMode takes, in the order of the toolbar's render-mode buttons.
    enum RenderModeChoice
    {
        CHOICE_SOLID,
        CHOICE_WIRE,
        CHOICE_POINTS,
        CHOICE_WIRE_OVER_SOLID,
        RENDER_MODE_CHOICES
    };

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
    // choice is a RenderModeChoice.
    void setRenderMode(int choice);
    // choice is a RenderSettings::ShadeMode.
    void setShading(int choice);
    // choice is a RenderSettings::BackfaceMode.
    void setBackface(int choice);
    // Pressed: the selector selects through the surfaces; released: only what is visible.
    void setSelectThrough(bool on);
    // The selector selects with the rectangle (false) or the paint brush (true).
    void setSelectPaint(bool paint);

    void selectionChanged(int selectionType, const std::vector<std::shared_ptr<iRenderer>>& renderers,
                          iObjectSelector& selector) override;

    void setToolStateHandler(ToolStateHandler handler) { toolState = std::move(handler); }
    // Switches tool id on over the selected surfaces, or every tool off for 0; nothing when id
    // is the active tool already. The run of the tool left is applied as one step of the edit
    // history. A tool that cannot begin (too few surfaces) leaves the running run as it was; one
    // that refuses or fails once begun leaves every tool off.
    void activateTool(int id);
    // Applies the running tool's run, if any, and switches tools off.
    void applyRunningTool();
    // Ends the active tool's run, keeping its result or undoing it, and switches tools off.
    void finishTool(bool revert);

  private:
    void onTimer(wxTimerEvent& event);
    void recreate();
    void waitForColour();
    void connectCanvas();
    void onCanvasKey(wxKeyEvent& event);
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
