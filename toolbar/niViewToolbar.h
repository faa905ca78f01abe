#pragma once

#include "toolbar/niToolbarGLEvent.h"

#include <wx/string.h>

#include <array>
#include <functional>

namespace niControls {

class niRenderWindowFrame;
class niTBButton;
class niToolbarGL;
struct niTBButtonParams;

// The buttons of the 3D view's toolbar and what their clicks do. It builds them into a new
// toolbar that the frame's render window then owns, and hears every click: the view's own
// switches go to the frame, and so do the tool buttons, which switch their tool on or off, and
// apply and cancel, which end the tool's run; the frame answers with the buttons' new states. An
// action connected with setAction replaces that; a toggle with no action stays released.
class niViewToolbar : public niToolbarGLEvent
{
  public:
    enum Button
    {
        BUTTON_APPLY,
        BUTTON_CANCEL,
        BUTTON_HOME,
        BUTTON_FIT,
        BUTTON_GRID,
        BUTTON_TEXTURE,
        BUTTON_LIGHT,
        BUTTON_STEREO,
        BUTTON_RENDER_MODE,
        BUTTON_SOLID,
        BUTTON_WIREFRAME,
        BUTTON_POINTS,
        BUTTON_WIRE_OVER_SOLID,
        BUTTON_SHADING,
        BUTTON_SMOOTH,
        BUTTON_FLAT,
        BUTTON_BACKFACE,
        BUTTON_SHOW,
        BUTTON_CULL,
        BUTTON_BLACK,
        BUTTON_SELECT_METHOD,
        BUTTON_SELECT_RECT,
        BUTTON_SELECT_PAINT,
        BUTTON_SELECT_THROUGH,
        BUTTON_TRANSFORM,
        BUTTON_SMOOTH_BRUSH,
        BUTTON_ERASER,
        BUTTON_COUNT
    };
    // A click's action; on is the button's new pressed state.
    using Action = std::function<void(bool on)>;

    static constexpr int kBlockGap = 4;
    static constexpr int kButtonBorder = 2;
    static constexpr int kRowMargin = 3;

    // Builds the toolbar of the frame's view and hands it to the view, which keeps this object
    // with it. resourcesFolder holds "yes_standard.png" and "no_standard.png"; empty means the
    // folder "Resources" beside the program.
    static niViewToolbar& install(niRenderWindowFrame& frame, const wxString& resourcesFolder = wxString());

    niToolbarGL& getToolbar() const { return toolbar; }
    int getId(Button button) const { return ids[button]; }
    niTBButton* getButton(Button button) const;
    bool isPressed(Button button) const;
    // Does what a click of the user does.
    void click(Button button);
    // Puts a toggle in a state without running its action.
    void setPressed(Button button, bool pressed);
    // Runs for clicks of the apply, cancel and tool buttons.
    void setAction(Button button, Action action);
    // Shows or hides the apply and cancel buttons.
    void setToolButtonsShown(bool shown);
    // Adds a button of someone else to the start of the row, where it keeps its place while
    // hidden; returns its id.
    int addRowButton(const niTBButtonParams& params);

    void onPress(const TBEventInfo& info, int x, int y) override;

  private:
    niViewToolbar(niRenderWindowFrame& frame, niToolbarGL& toolbar);
    void build(const wxString& resourcesFolder);
    void connectTools();
    void showToolState(int pressedTool, bool toolRunning);
    void buildGroup(Button head, Button first, Button last, const char* const* pictures, int pressed);
    int addIcon(const char* picture, const wxString& tooltip, int style, bool pressed);
    void act(Button button, bool on);

    niRenderWindowFrame& frame;
    niToolbarGL& toolbar;
    std::array<int, BUTTON_COUNT> ids{};
    std::array<Action, BUTTON_COUNT> actions;
};

} // namespace niControls
