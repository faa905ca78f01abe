#pragma once

class wxMouseEvent;

namespace niControls {

class niRenderWindow;

// Receives the mouse input of the 3D view. A handler marks the event consumed with the event's
// Skip(); the window then offers it to no further listener. Every handler does nothing by default.
class niMouseListener
{
  public:
    virtual ~niMouseListener() = default;

    virtual void onLeftDown(wxMouseEvent&, niRenderWindow&) {}
    virtual void onLeftUp(wxMouseEvent&, niRenderWindow&) {}
    virtual void onLeftDClick(wxMouseEvent&, niRenderWindow&) {}
    virtual void onRightDown(wxMouseEvent&, niRenderWindow&) {}
    virtual void onRightUp(wxMouseEvent&, niRenderWindow&) {}
    virtual void onMiddleDown(wxMouseEvent&, niRenderWindow&) {}
    virtual void onMiddleUp(wxMouseEvent&, niRenderWindow&) {}
    virtual void onMotion(wxMouseEvent&, niRenderWindow&) {}
    virtual void onWheel(wxMouseEvent&, niRenderWindow&) {}
    // A single left click, reported 200 ms after the press when no double click followed.
    virtual void onClick(wxMouseEvent&, niRenderWindow&) {}
    // The listener held the mouse and lost it (a dialog or the window manager took it): whatever
    // drag it was in is over.
    virtual void onCaptureLost(niRenderWindow&) {}
};

} // namespace niControls
