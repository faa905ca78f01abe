#pragma once

class wxKeyEvent;

namespace niControls {

class niRenderWindow;

// Receives the key input of the 3D view; consumed like mouse input (see niMouseListener).
class niKeyboardListener
{
  public:
    virtual ~niKeyboardListener() = default;

    virtual void onKeyDown(wxKeyEvent&, niRenderWindow&) {}
    virtual void onKeyUp(wxKeyEvent&, niRenderWindow&) {}
};

} // namespace niControls
