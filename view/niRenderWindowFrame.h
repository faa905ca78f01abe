#pragma once

#include "view/niObjectSelectorlListener.h"

#include <wx/aui/framemanager.h>
#include <wx/timer.h>
#include <wx/window.h>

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
    // Pressed: the selector selects through the surfaces; released: only what is visible.
    void setSelectThrough(bool on);

    void selectionChanged(int selectionType, const std::vector<std::shared_ptr<iRenderer>>& renderers,
                          iObjectSelector& selector) override;

  private:
    void onTimer(wxTimerEvent& event);
    void recreate();
    void waitForColour();
    void connectCanvas();
    void send(const char* command);

    wxAuiManager manager;
    niRenderBaseWindow* canvas = nullptr;
    wxTimer timer;
    bool requestedStereo = false;
    bool stereoAllowed = true;

    wxDECLARE_EVENT_TABLE();
};

} // namespace niControls
