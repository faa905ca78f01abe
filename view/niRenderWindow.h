#pragma once

#include "view/RenderContext.h"
#include "view/niCommandListener.h"
#include "view/niMenuCollection.h"
#include "view/niRendererCollection.h"
#include "view/niViewCamera.h"

#include <wx/gdicmn.h>

#include <vector>

class wxGLCanvas;
class wxGLContext;
class wxKeyEvent;
class wxMouseEvent;

namespace niControls {

class niEventListener;

// The scene controller of the 3D view: it owns the renderer collection and the camera, hands
// mouse and key input to its listeners, lets one listener capture the mouse, offers named
// commands to its parts and puts the context menu together. It draws through a canvas and GL
// context that it does not own.
class niRenderWindow : public niCommandListener
{
  public:
    using MouseHandler = void (niMouseListener::*)(wxMouseEvent&, niRenderWindow&);
    using KeyHandler = void (niKeyboardListener::*)(wxKeyEvent&, niRenderWindow&);

    niRenderWindow();
    ~niRenderWindow() override;

    void setCanvas(wxGLCanvas* canvas, wxGLContext* context);
    wxGLCanvas* getCanvas() const { return canvas; }
    // Makes the canvas's GL context current; does nothing without a canvas.
    void makeCurrent();
    // Asks the canvas to repaint.
    void refresh();
    wxSize getClientSize() const;

    RenderContext& getRenderContext() { return context; }
    bool isStereoActive() const { return stereoActive; }
    void setStereoActive(bool active) { stereoActive = active; }

    niRendererCollection& getRendererCollection() { return renderers; }
    niMenuCollection& getMenuCollection() { return menus; }
    niViewCamera& getCamera() { return camera; }

    // Listeners see input from the last added to the first.
    void addListener(niEventListener* listener);
    // Takes the mouse for listener; fails while another listener holds it.
    bool captureInput(niEventListener* listener);
    // Gives the mouse back if listener holds it.
    void releaseInput(niEventListener* listener);
    niEventListener* getCapturedListener() const { return captured; }

    // Hands a mouse event to the listeners: the capturing listener alone when one holds the
    // mouse, otherwise each enabled listener from the last to the first until one consumes it.
    void dispatchMouse(MouseHandler handler, wxMouseEvent& event);
    // Hands a key event to each enabled listener from the last to the first until one consumes it.
    void dispatchKey(KeyHandler handler, wxKeyEvent& event);

    bool OnCommand(const std::string& command, niCommandResults* results) override;

  private:
    void dispatchToList(MouseHandler handler, wxMouseEvent& event);

    niRendererCollection renderers;
    std::vector<niEventListener*> listeners;
    niMenuCollection menus;
    niViewCamera camera;
    RenderContext context;
    niEventListener* captured = nullptr;
    bool stereoActive = false;
    wxGLCanvas* canvas = nullptr;
    wxGLContext* glContext = nullptr;
};

} // namespace niControls
