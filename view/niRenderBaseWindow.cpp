#include "view/niRenderBaseWindow.h"

#include "view/iRenderer.h"
#include "view/niMenuCollection.h"
#include "view/niMenuShortcut.h"
#include "view/niRenderWindow.h"
#include "view/viewMessage.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <cstdlib>

namespace niControls {

namespace {

// The attributes given, or the view's own; a stereo request the display cannot meet falls back
// to the mono attributes.
wxGLAttributes chooseAttributes(const wxGLAttributes* given, bool stereo)
{
    if (given)
        return *given;
    wxGLAttributes attributes;
    Zantor::Platform::canvasAttributes(attributes, stereo && Zantor::Platform::stereoDisplaySupported());
    return attributes;
}

bool attributesHaveStereo(const wxGLAttributes* given, bool stereo)
{
    if (!given)
        return stereo && Zantor::Platform::stereoDisplaySupported();
    const int* list = given->GetGLAttrs();
    for (int i = 0; list && list[i] != 0; ++i) {
        if (list[i] == WX_GL_STEREO)
            return true;
    }
    return false;
}

} // namespace

wxBEGIN_EVENT_TABLE(niRenderBaseWindow,
                    wxGLCanvas) EVT_SIZE(niRenderBaseWindow::onSize) EVT_MOTION(niRenderBaseWindow::onMotion)
    EVT_LEFT_DOWN(niRenderBaseWindow::onLeftDown) EVT_LEFT_UP(niRenderBaseWindow::onLeftUp)
        EVT_LEFT_DCLICK(niRenderBaseWindow::onLeftDClick) EVT_RIGHT_DOWN(niRenderBaseWindow::onRightDown)
            EVT_RIGHT_UP(niRenderBaseWindow::onRightUp) EVT_MIDDLE_DOWN(niRenderBaseWindow::onMiddleDown)
                EVT_MIDDLE_UP(niRenderBaseWindow::onMiddleUp) EVT_MOUSEWHEEL(niRenderBaseWindow::onWheel)
                    EVT_KEY_DOWN(niRenderBaseWindow::onKeyDown) EVT_KEY_UP(niRenderBaseWindow::onKeyUp)
                        EVT_MENU_RANGE(niMenuCollection::kFirstMenuId, niMenuCollection::kLastMenuId,
                                       niRenderBaseWindow::onMenu)
                            EVT_TIMER(niRenderWindow::kProgressiveTimerId,
                                      niRenderBaseWindow::onProgressiveTimer)
                                EVT_TIMER(niRenderBaseWindow::kClickTimerId, niRenderBaseWindow::onClickTimer)
                                    EVT_PAINT(niRenderBaseWindow::onPaint)
                                        EVT_ENTER_WINDOW(niRenderBaseWindow::onEnterOrLeave)
                                            EVT_LEAVE_WINDOW(niRenderBaseWindow::onEnterOrLeave)
                                                EVT_ERASE_BACKGROUND(niRenderBaseWindow::onEraseBackground)
                                                    wxEND_EVENT_TABLE()

                                                        niRenderBaseWindow::niRenderBaseWindow(
                                                            wxWindow* parent, wxWindowID id,
                                                            const wxPoint& position, const wxSize& size,
                                                            long style, const wxString& name,
                                                            const wxGLAttributes* attributes,
                                                            niRenderBaseWindow* previous, bool stereo)
    : wxGLCanvas(parent, chooseAttributes(attributes, stereo), id, position, size,
                 style | wxFULL_REPAINT_ON_RESIZE, name),
      clickTimer(this, kClickTimerId), display(Zantor::Platform::currentDisplayState())
{
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &niRenderBaseWindow::onCaptureLost, this);
    context = std::make_unique<wxGLContext>(this, previous ? previous->context.get() : nullptr);
    if (previous)
        takeOver(*previous);
    else
        renderWindow = std::make_unique<niRenderWindow>();
    const bool obtained = attributesHaveStereo(attributes, stereo);
    renderWindow->setCanvas(this, context.get());
    renderWindow->setStereoActive(obtained);
    if (obtained != stereo)
        showViewMessage(_("Failed to set stereo mode"), _("Error"), wxOK | wxICON_ERROR);
}

niRenderBaseWindow::~niRenderBaseWindow()
{
    clickTimer.Stop();
    renderWindow.reset();
}

void niRenderBaseWindow::takeOver(niRenderBaseWindow& previous)
{
    previous.clickTimer.Stop();
    niRenderWindow& window = *previous.renderWindow;
    // The new context shares its textures with the previous one, which is still on screen: the
    // renderers rebuild their resources there. Frame buffer objects are not shared; they are made
    // anew in the new context on its first size or paint event.
    const bool current = window.makeCurrent();
    window.releaseBuffers();
    if (current) {
        for (const auto& renderer : window.getRendererCollection().getRenderers()) {
            renderer->releaseResources();
            renderer->prepareResources();
        }
    }
    renderWindow = std::move(previous.renderWindow);
}

bool niRenderBaseWindow::displayChanged() const
{
    return Zantor::Platform::currentDisplayState() != display;
}

void niRenderBaseWindow::onSize(wxSizeEvent&)
{
    renderWindow->resize();
}

void niRenderBaseWindow::onMotion(wxMouseEvent& event)
{
    lastEvent = event;
    wxMouseEvent copy(event);
    renderWindow->dispatchMouse(&niMouseListener::onMotion, copy);
}

void niRenderBaseWindow::onLeftDown(wxMouseEvent& event)
{
    captureMouse();
    wxMouseEvent copy(event);
    renderWindow->dispatchMouse(&niMouseListener::onLeftDown, copy);
    leftPressed = true;
    releaseCount = 0;
    pressPosition = event.GetPosition();
    clickTimer.StartOnce(kClickDelayMs);
}

void niRenderBaseWindow::onLeftUp(wxMouseEvent& event)
{
    ++releaseCount;
    lastEvent = event;
    releaseMouse();
    wxMouseEvent copy(event);
    renderWindow->dispatchMouse(&niMouseListener::onLeftUp, copy);
}

void niRenderBaseWindow::onLeftDClick(wxMouseEvent& event)
{
    leftPressed = false;
    clickTimer.Stop();
    wxMouseEvent copy(event);
    renderWindow->doubleClickPick(copy);
}

void niRenderBaseWindow::onRightDown(wxMouseEvent& event)
{
    captureMouse();
    wxMouseEvent copy(event);
    renderWindow->dispatchMouse(&niMouseListener::onRightDown, copy);
    rightDownPosition = event.GetPosition();
}

void niRenderBaseWindow::onRightUp(wxMouseEvent& event)
{
    releaseMouse();
    wxMouseEvent copy(event);
    renderWindow->dispatchMouse(&niMouseListener::onRightUp, copy);
    if (!copy.GetSkipped() && event.GetPosition() == rightDownPosition)
        showContextMenu(event.GetPosition());
}

void niRenderBaseWindow::onMiddleDown(wxMouseEvent& event)
{
    captureMouse();
    wxMouseEvent copy(event);
    renderWindow->dispatchMouse(&niMouseListener::onMiddleDown, copy);
}

void niRenderBaseWindow::onMiddleUp(wxMouseEvent& event)
{
    releaseMouse();
    wxMouseEvent copy(event);
    renderWindow->dispatchMouse(&niMouseListener::onMiddleUp, copy);
}

void niRenderBaseWindow::onWheel(wxMouseEvent& event)
{
    releaseMouse();
    wxMouseEvent copy(event);
    renderWindow->dispatchMouse(&niMouseListener::onWheel, copy);
}

void niRenderBaseWindow::onKeyDown(wxKeyEvent& event)
{
    passKey(&niKeyboardListener::onKeyDown, event);
}

void niRenderBaseWindow::onKeyUp(wxKeyEvent& event)
{
    passKey(&niKeyboardListener::onKeyUp, event);
}

void niRenderBaseWindow::passKey(niRenderWindow::KeyHandler handler, wxKeyEvent& event)
{
    // The menus' shortcuts and the Alt keys that open the menus belong to the frame whatever a
    // tool would make of them; the tools use neither. A key no listener used goes on to the
    // frame too: a key event the canvas keeps never reaches the menu accelerators.
    if (event.AltDown() || isMenuShortcut(*this, event)) {
        event.Skip();
        return;
    }
    wxKeyEvent copy(event);
    renderWindow->dispatchKey(handler, copy);
    if (!copy.GetSkipped())
        event.Skip();
}

void niRenderBaseWindow::onMenu(wxCommandEvent& event)
{
    renderWindow->getMenuCollection().onMenuCommand(event.GetId(), *renderWindow);
}

void niRenderBaseWindow::onProgressiveTimer(wxTimerEvent&)
{
    renderWindow->progressiveStep();
}

void niRenderBaseWindow::onClickTimer(wxTimerEvent&)
{
    const wxPoint last = lastEvent.GetPosition();
    if (!leftPressed || releaseCount <= 0 || std::abs(last.x - pressPosition.x) > kClickTolerance ||
        std::abs(last.y - pressPosition.y) > kClickTolerance)
        return;
    wxMouseEvent copy(lastEvent);
    renderWindow->dispatchMouse(&niMouseListener::onClick, copy);
}

void niRenderBaseWindow::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (displayChanged()) {
        renderWindow->requestRecreate(renderWindow->isStereoActive());
        return;
    }
    renderWindow->paint();
}

void niRenderBaseWindow::onEnterOrLeave(wxMouseEvent& event)
{
    // While the mouse is captured the pointer comes back with the drag; otherwise hover and
    // tooltips over the view end here.
    if (event.Leaving() && !HasCapture())
        renderWindow->pointerLeft();
}

void niRenderBaseWindow::onCaptureLost(wxMouseCaptureLostEvent&)
{
    endDrag();
}

void niRenderBaseWindow::endDrag()
{
    leftPressed = false;
    clickTimer.Stop();
    releaseMouse();
    renderWindow->cancelCapture();
}

// The whole canvas is painted by GL; erasing would only flicker.
void niRenderBaseWindow::onEraseBackground(wxEraseEvent&) {}

void niRenderBaseWindow::captureMouse()
{
    // A press in the view also gives it the keyboard: the tools' keys and the renderers' switches
    // are typed into the view, which a click would otherwise leave with another window.
    SetFocus();
    if (!HasCapture())
        CaptureMouse();
}

void niRenderBaseWindow::releaseMouse()
{
    if (HasCapture())
        ReleaseMouse();
}

void niRenderBaseWindow::showContextMenu(const wxPoint& position)
{
    wxMenu menu;
    renderWindow->getMenuCollection().appendMenus(menu);
    PopupMenu(&menu, position);
}

} // namespace niControls
