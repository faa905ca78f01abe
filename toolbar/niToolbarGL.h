#pragma once

#include "image/niImage.h"
#include "toolbar/TBBox.h"
#include "toolbar/niTBElement.h"
#include "view/iViewToolbar.h"

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace niControls {

class niRenderWindow;
class niTBButton;
class niTBTextPanel;
class niToolbarGLEvent;

// What a button is made of; hover and pressed pictures may be left empty.
struct niTBButtonParams
{
    niTypes::niImage<unsigned char> normal;
    niTypes::niImage<unsigned char> hover;
    niTypes::niImage<unsigned char> pressed;
    // Drawn over a group head's picture where its alpha is not zero.
    niTypes::niImage<unsigned char> overlay;
    niToolbarGLEvent* listener = nullptr;
    int x = 0;
    int y = 0;
    int style = 0;
    int anchor = niTBElement::TOP_LEFT;
    bool visible = true;
    bool pressedAtStart = false;
    std::wstring tooltip;
    int relativeToId = 0;
    int forwardId = 0;
};

// A toolbar drawn with OpenGL over the 3D view. It owns its elements (buttons, pictures, the
// hint panel), places them, draws them in the overlay pass and turns the view's mouse input
// into element events: hover, leave, press, release and motion.
class niToolbarGL : public iViewToolbar, public wxEvtHandler
{
  public:
    explicit niToolbarGL(niRenderWindow* window = nullptr);
    ~niToolbarGL() override;
    niToolbarGL(const niToolbarGL&) = delete;
    niToolbarGL& operator=(const niToolbarGL&) = delete;

    niRenderWindow* getRenderWindow() const { return window; }
    // Keeps a listener alive as long as the toolbar; it is deleted after the elements.
    void adoptListener(std::unique_ptr<niToolbarGLEvent> listener);

    // Each returns the new element's id.
    int addButton(const niTBButtonParams& params);
    int addImage(const niTypes::niImage<unsigned char>& picture, int x, int y, int anchor, bool visible);
    // Takes ownership; an element already held keeps its id.
    int addElement(niTBElement* element);
    // Deletes the element; false when no element has the id.
    bool remove(int id);
    // The element is then hit first and drawn first.
    bool moveToFront(int id);
    niTBElement* find(int id) const;
    niTBButton* findButton(int id) const;
    bool setVisible(int id, bool visible);
    bool setButtonPressed(int id, bool pressed);
    bool setButtonEnabled(int id, bool enabled);
    std::vector<int> getElementIds() const;
    // The window point relative to the element's top-left corner.
    wxPoint positionRelativeTo(int id, const wxPoint& point) const;

    // Toggle buttons added between the two form one radio group.
    void beginGroup();
    void endGroup();

    void setLayoutRoot(std::unique_ptr<TBBox> root);
    TBBox* getLayoutRoot() const { return layoutRoot.get(); }
    // Places the elements of the layout root over the viewport.
    void layout();

    // Draws the overlay again soon; several requests before it happens draw once.
    void requestRedraw();
    bool isRedrawPending() const { return redrawPending; }

    // A press on an element was handled and its release is still owed.
    bool isPressed() const { return pressed; }
    bool isStereo() const;

    // The first visible element whose rectangle holds the window point, edges included.
    niTBElement* hitTest(const wxPoint& point) const;
    // The element hit at the point once the elements are laid out for the viewport of now.
    niTBElement* elementUnder(const wxPoint& point);
    // The element's rectangle in the current viewport, placed against its relative-to element.
    niTBRect rectOf(const niTBElement& element) const;
    // x, y, width, height: the view's client area, or the GL viewport without a view.
    std::array<int, 4> viewport() const;

    // The hint panel, made (hidden) on first use.
    niTBTextPanel& hintPanel();
    void showHint(const std::wstring& text) override;

    void render(RenderContext& context) override;
    void onLeftDown(wxMouseEvent& event, niRenderWindow& view) override;
    void onLeftUp(wxMouseEvent& event, niRenderWindow& view) override;
    void onMotion(wxMouseEvent& event, niRenderWindow& view) override;

  private:
    enum Dispatch
    {
        DISPATCH_PRESS,
        DISPATCH_RELEASE,
        DISPATCH_LEAVE,
        DISPATCH_ENTER,
        DISPATCH_MOTION
    };

    void dispatch(Dispatch kind, niTBElement& element, wxMouseEvent& event);
    void notifyListener(Dispatch kind, niTBElement& element, const wxPoint& point);
    niTBRect rectOf(const niTBElement& element, const std::array<int, 4>& view, int depth) const;
    int indexOf(int id) const;

    niRenderWindow* window = nullptr;
    std::vector<std::unique_ptr<niToolbarGLEvent>> adopted;
    std::vector<niTBElement*> elements;
    int nextId = 1;
    std::unique_ptr<TBBox> layoutRoot;
    bool shown = true;
    bool groupCollecting = false;
    std::vector<int> groupIds;
    bool pressed = false;
    bool redrawPending = false;
    int hintPanelId = 0;
};

} // namespace niControls
