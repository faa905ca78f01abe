#include "view/niRenderWindow.h"

#include "view/niCommandTables.h"
#include "view/niEventListener.h"

#include <wx/glcanvas.h>

#include <algorithm>

namespace niControls {

niRenderWindow::niRenderWindow() : renderers(*this), camera(*this)
{
    addListener(&camera);
    addListener(&renderers);
    menus.addMenu(&renderers);
    menus.addMenu(&camera);
}

niRenderWindow::~niRenderWindow()
{
    makeCurrent();
    renderers.removeAll();
}

void niRenderWindow::setCanvas(wxGLCanvas* target, wxGLContext* targetContext)
{
    canvas = target;
    glContext = targetContext;
}

void niRenderWindow::makeCurrent()
{
    if (canvas && glContext)
        glContext->SetCurrent(*canvas);
}

void niRenderWindow::refresh()
{
    if (canvas)
        canvas->Refresh(false);
}

wxSize niRenderWindow::getClientSize() const
{
    return canvas ? canvas->GetClientSize() : wxSize();
}

void niRenderWindow::addListener(niEventListener* listener)
{
    listeners.push_back(listener);
}

bool niRenderWindow::captureInput(niEventListener* listener)
{
    if (captured && captured != listener)
        return false;
    captured = listener;
    return true;
}

void niRenderWindow::releaseInput(niEventListener* listener)
{
    if (captured == listener)
        captured = nullptr;
}

void niRenderWindow::dispatchMouse(MouseHandler handler, wxMouseEvent& event)
{
    makeCurrent();
    if (!captured || handler == &niMouseListener::onLeftDClick) {
        dispatchToList(handler, event);
        return;
    }
    (captured->*handler)(event, *this);
    if (handler == &niMouseListener::onClick && !event.GetSkipped())
        dispatchToList(handler, event);
}

void niRenderWindow::dispatchToList(MouseHandler handler, wxMouseEvent& event)
{
    for (auto it = listeners.rbegin(); it != listeners.rend() && !event.GetSkipped(); ++it) {
        if ((*it)->isEnabled())
            ((*it)->*handler)(event, *this);
    }
}

void niRenderWindow::dispatchKey(KeyHandler handler, wxKeyEvent& event)
{
    makeCurrent();
    for (auto it = listeners.rbegin(); it != listeners.rend() && !event.GetSkipped(); ++it) {
        if ((*it)->isEnabled())
            ((*it)->*handler)(event, *this);
    }
}

bool niRenderWindow::OnCommand(const std::string& command, niCommandResults* results)
{
    if (renderers.OnCommand(command, results))
        return true;
    if (camera.OnCommand(command, results)) {
        refresh();
        return true;
    }
    if (command != kCameraFitCommand)
        return false;
    makeCurrent();
    niRendererCollection::RendererList visible;
    renderers.collectRenderers(visible, niRendererCollection::FILTER_RENDERABLE);
    camera.fit(visible);
    refresh();
    return true;
}

} // namespace niControls
