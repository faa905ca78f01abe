#pragma once

#include "platform/gl/GLCanvasFormat.h"

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <memory>

namespace niControls {

class niKeyboardListener;
class niRenderWindow;

// The OpenGL canvas of the 3D view. It owns the GL context and the render window, turns wx
// input into calls on the render window and reports a single left click 200 ms after the press
// when no double click and no move of more than 6 pixels came in between.
class niRenderBaseWindow : public wxGLCanvas
{
  public:
    static constexpr int kClickTimerId = 65538;
    static constexpr int kClickDelayMs = 200;
    static constexpr int kClickTolerance = 6;

    // Without attributes the canvas uses the view's own (canvasAttributes). With a previous
    // canvas it takes over that canvas's render window and the whole scene. When the stereo
    // state obtained differs from the one requested, it says so and runs in the obtained one.
    niRenderBaseWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                       long style, const wxString& name, const wxGLAttributes* attributes = nullptr,
                       niRenderBaseWindow* previous = nullptr, bool stereo = false);
    ~niRenderBaseWindow() override;

    niRenderWindow& getRenderWindow() { return *renderWindow; }
    wxGLContext& getContext() { return *context; }
    // True when the display's colour depth or size differs from the one at creation.
    bool displayChanged() const;

  private:
    void takeOver(niRenderBaseWindow& previous);
    void onSize(wxSizeEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onLeftDClick(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onRightUp(wxMouseEvent& event);
    void onMiddleDown(wxMouseEvent& event);
    void onMiddleUp(wxMouseEvent& event);
    void onWheel(wxMouseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void passKey(void (niKeyboardListener::*handler)(wxKeyEvent&, niRenderWindow&), wxKeyEvent& event);
    void onMenu(wxCommandEvent& event);
    void onProgressiveTimer(wxTimerEvent& event);
    void onClickTimer(wxTimerEvent& event);
    void onPaint(wxPaintEvent& event);
    void onEnterOrLeave(wxMouseEvent& event);
    void onEraseBackground(wxEraseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void endDrag();
    void captureMouse();
    void releaseMouse();
    void showContextMenu(const wxPoint& position);

    std::unique_ptr<wxGLContext> context;
    std::unique_ptr<niRenderWindow> renderWindow;
    wxTimer clickTimer;
    wxMouseEvent lastEvent;
    wxPoint pressPosition;
    bool leftPressed = false;
    int releaseCount = 0;
    wxPoint rightDownPosition{-1, -1};
    Zantor::Platform::DisplayState display;

    wxDECLARE_EVENT_TABLE();
};

} // namespace niControls
