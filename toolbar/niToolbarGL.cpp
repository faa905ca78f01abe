/*
 * Keeps the toolbar's elements in one owned list whose order decides hit testing, places them
 * through a layout box tree over the current viewport, draws them in the overlay pass and routes
 * the view's left-button and motion events to them. Elements are known outside by ids handed out
 * from one counter. Nearly every method looks an element up by id again, because handlers,
 * listeners and drawing may add or remove elements (tooltip balloons, the hint panel) while a loop
 * runs. A mouse event becomes a dispatch to the element under the pointer, which may pass it along
 * a chain of forward ids, and then a call on that element's own listener with coordinates relative
 * to the element. Toggle buttons added between beginGroup and endGroup are tied into one radio
 * list.
 */
#include "toolbar/niToolbarGL.h"

#include "toolbar/niTBButton.h"
#include "toolbar/niTBImage.h"
#include "toolbar/niTBTextPanel.h"
#include "toolbar/niToolbarGLEvent.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <wx/event.h>

#include <algorithm>

namespace niControls {

namespace {

// Relative-to chains deeper than this are taken as cycles and end there.
constexpr int kMaxRelativeDepth = 32;

// Builds the id and flags sent with every listener call here; only a button in its pressed state
// sets FLAG_PRESSED, and every other element kind reports flags 0.
TBEventInfo eventInfo(niTBElement& element, niToolbarGL* toolbar)
{
    TBEventInfo info{element.getId(), 0, toolbar};
    const auto* button = dynamic_cast<const niTBButton*>(&element);
    if (button && button->isPressed())
        info.flags |= TBEventInfo::FLAG_PRESSED;
    return info;
}

} // namespace

niToolbarGL::niToolbarGL(niRenderWindow* window_) : window(window_) {}

niToolbarGL::~niToolbarGL()
{
    // Buttons remove their tooltip balloons through the toolbar while they go.
    while (!elements.empty()) {
        // Taking the last element out before deleting it keeps the list consistent when that
        // deletion removes other elements through the toolbar; the loop ends only once the list is
        // empty, whatever was added or removed meanwhile.
        niTBElement* last = elements.back();
        elements.pop_back();
        delete last;
    }
}

void niToolbarGL::adoptListener(std::unique_ptr<niToolbarGLEvent> listener)
{
    adopted.push_back(std::move(listener));
}

int niToolbarGL::addButton(const niTBButtonParams& params)
{
    auto* button = new niTBButton(params);
    // The decision is made before addElement, which clears groupCollecting for every new element;
    // only a toggle button added while collecting switches it back on, so a push button, an image
    // or the hint panel added in between ends the group early.
    const bool collect = groupCollecting && button->isToggle();
    const int elementId = addElement(button);
    if (collect) {
        groupCollecting = true;
        groupIds.push_back(elementId);
    }
    return elementId;
}

int niToolbarGL::addImage(const niTypes::niImage<unsigned char>& picture, int x, int y, int anchor,
                          bool visible)
{
    return addElement(new niTBImage(picture, x, y, anchor, nullptr, visible));
}

int niToolbarGL::addElement(niTBElement* element)
{
    // An element already in the list is not renumbered or added twice, and the state of a radio
    // group being collected is left as it was.
    const auto found = std::find(elements.begin(), elements.end(), element);
    if (found != elements.end())
        return element->getId();
    groupCollecting = false;
    // Ids start at 1 and only grow, so 0 can mean no element (as for hintPanelId and for
    // relative-to and forward ids), and a removed element's id never comes back.
    element->setId(nextId++);
    element->setToolbar(this);
    elements.push_back(element);
    return element->getId();
}

int niToolbarGL::indexOf(int elementId) const
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]->getId() == elementId)
            return static_cast<int>(i);
    }
    return -1;
}

bool niToolbarGL::remove(int elementId)
{
    const int index = indexOf(elementId);
    if (index < 0)
        return false;
    niTBElement* element = elements[index];
    elements.erase(elements.begin() + index);
    // Forgetting the hint panel's id makes hintPanel build a new panel on its next use instead of
    // looking up a deleted one.
    if (elementId == hintPanelId)
        hintPanelId = 0;
    delete element;
    return true;
}

bool niToolbarGL::moveToFront(int elementId)
{
    const int index = indexOf(elementId);
    if (index < 0)
        return false;
    // Rotating the range up to and including index moves the element to position 0 and shifts the
    // ones before it back by one, keeping their order: A B C with C moved gives C A B.
    std::rotate(elements.begin(), elements.begin() + index, elements.begin() + index + 1);
    return true;
}

niTBElement* niToolbarGL::find(int elementId) const
{
    const int index = indexOf(elementId);
    return index < 0 ? nullptr : elements[index];
}

niTBButton* niToolbarGL::findButton(int elementId) const
{
    // Null both for an unknown id and for an element that is not a button.
    return dynamic_cast<niTBButton*>(find(elementId));
}

bool niToolbarGL::setVisible(int elementId, bool visible)
{
    niTBElement* element = find(elementId);
    if (!element)
        return false;
    element->setVisible(visible);
    return true;
}

bool niToolbarGL::setButtonPressed(int elementId, bool value)
{
    niTBButton* button = findButton(elementId);
    // The result is setPressed's own, and also false when no button has the id.
    return button && button->setPressed(value);
}

bool niToolbarGL::setButtonEnabled(int elementId, bool enable)
{
    niTBButton* button = findButton(elementId);
    if (!button)
        return false;
    button->setEnabled(enable);
    return true;
}

std::vector<int> niToolbarGL::getElementIds() const
{
    std::vector<int> ids;
    for (const niTBElement* element : elements)
        ids.push_back(element->getId());
    return ids;
}

wxPoint niToolbarGL::positionRelativeTo(int elementId, const wxPoint& point) const
{
    const niTBElement* element = find(elementId);
    // An unknown id gives back the point unchanged.
    if (!element)
        return point;
    const niTBRect rect = rectOf(*element);
    return {point.x - rect.left, point.y - rect.top};
}

void niToolbarGL::beginGroup()
{
    // Starting again drops ids gathered by an earlier group that was never ended.
    groupIds.clear();
    groupCollecting = true;
}

void niToolbarGL::endGroup()
{
    groupCollecting = false;
    if (groupIds.empty())
        return;
    // Every button in the group gets the whole list, its own id included; ids whose buttons were
    // removed meanwhile are skipped here but stay in the list the others receive.
    for (int elementId : groupIds) {
        if (niTBButton* button = findButton(elementId))
            button->setRadioList(groupIds);
    }
}

void niToolbarGL::setLayoutRoot(std::unique_ptr<TBBox> root)
{
    layoutRoot = std::move(root);
}

void niToolbarGL::layout()
{
    if (!layoutRoot)
        return;
    const std::array<int, 4> view = viewport();
    // Only the viewport's width and height are used: the layout root is always placed from corner
    // 0, 0.
    layoutRoot->layout(0, 0, view[2], view[3]);
}

void niToolbarGL::requestRedraw()
{
    // Without a render window there is nothing to redraw; while a request is pending, further ones
    // add nothing, since the single deferred call clears the flag and redraws once.
    if (!window || redrawPending)
        return;
    redrawPending = true;
    CallAfter([this] {
        redrawPending = false;
        window->redrawOverlay();
    });
}

bool niToolbarGL::isStereo() const
{
    return window && window->isStereoActive();
}

niTBElement* niToolbarGL::hitTest(const wxPoint& point) const
{
    const std::array<int, 4> view = viewport();
    // Elements are tried in list order, so one moved to the front wins over any it overlaps.
    for (niTBElement* element : elements) {
        if (!element->isVisible())
            continue;
        const niTBRect rect = rectOf(*element, view, 0);
        if (point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom)
            return element;
    }
    return nullptr;
}

niTBRect niToolbarGL::rectOf(const niTBElement& element) const
{
    return rectOf(element, viewport(), 0);
}

niTBRect niToolbarGL::rectOf(const niTBElement& element, const std::array<int, 4>& view, int depth) const
{
    // A relative-to id of 0, an id that finds nothing, or a chain already 32 links deep all fall
    // back to placing the element on its own.
    const niTBElement* reference = element.getRelativeToId() != 0 && depth < kMaxRelativeDepth
                                       ? find(element.getRelativeToId())
                                       : nullptr;
    // An element relative to itself is also placed on its own instead of recursing.
    if (!reference || reference == &element)
        return element.getRect(view, nullptr);
    // The reference's rectangle is worked out first, with its own reference in turn; for A
    // relative to B relative to C, C is placed, then B, then A.
    const niTBRect referenceRect = rectOf(*reference, view, depth + 1);
    return element.getRect(view, &referenceRect);
}

std::array<int, 4> niToolbarGL::viewport() const
{
    // The client size is used whenever the view has a canvas; only without one is the current GL
    // viewport read, which then also supplies its own x and y.
    if (window && window->getCanvas()) {
        const wxSize size = window->getClientSize();
        return {0, 0, size.GetWidth(), size.GetHeight()};
    }
    std::array<int, 4> view{};
    glGetIntegerv(GL_VIEWPORT, view.data());
    return view;
}

niTBTextPanel& niToolbarGL::hintPanel()
{
    // If the stored id no longer finds a text panel, a new panel is added and its id stored.
    if (auto* panel = dynamic_cast<niTBTextPanel*>(find(hintPanelId)))
        return *panel;
    auto* panel = new niTBTextPanel();
    hintPanelId = addElement(panel);
    return *panel;
}

void niToolbarGL::showHint(const std::wstring& text)
{
    // Empty text with no panel yet does nothing, so clearing a hint never creates a panel.
    if (text.empty() && hintPanelId == 0)
        return;
    hintPanel().showHint(text);
    requestRedraw();
}

void niToolbarGL::render(RenderContext&)
{
    // Layout runs even while the toolbar is hidden, so positions are current for the next frame
    // that shows it.
    layout();
    if (!shown)
        return;
    // Listeners and drawing may add or remove tooltip balloons: the elements are visited by id
    // and looked up again each time, so that a removed one is never touched.
    for (int elementId : getElementIds()) {
        niTBElement* element = find(elementId);
        if (element && element->getListener())
            element->getListener()->onBeforeDraw(eventInfo(*element, this));
    }
    // The source-alpha blend function, no depth test and no bound texture are the shared state for
    // every element's draw; blending is switched off again afterwards.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (int elementId : getElementIds()) {
        niTBElement* element = find(elementId);
        if (element && element->isVisible())
            element->draw();
    }
    glDisable(GL_BLEND);
}

niTBElement* niToolbarGL::elementUnder(const wxPoint& point)
{
    // The elements stand where the viewport of now puts them, even before the next draw.
    layout();
    return hitTest(point);
}

void niToolbarGL::onLeftDown(wxMouseEvent& event, niRenderWindow&)
{
    if (!shown)
        return;
    niTBElement* element = elementUnder(event.GetPosition());
    if (!element) {
        // A press elsewhere starts a gesture of its own: a release still owed to an earlier
        // press on the toolbar must not take this gesture's release, for instance over a brush
        // stroke's picture that a tool put on the toolbar meanwhile.
        pressed = false;
        return;
    }
    dispatch(DISPATCH_PRESS, *element, event);
    // Marks the event consumed for the listeners after this one.
    event.Skip();
    // Set only after the press was dispatched to an element on the toolbar.
    pressed = true;
}

void niToolbarGL::onLeftUp(wxMouseEvent& event, niRenderWindow&)
{
    if (!shown)
        return;
    niTBElement* element = elementUnder(event.GetPosition());
    if (!element)
        return;
    // The release is dispatched to any element under the pointer even when no press is owed; only
    // an owed release marks the event and clears pressed.
    dispatch(DISPATCH_RELEASE, *element, event);
    if (!pressed)
        return;
    event.Skip();
    pressed = false;
}

void niToolbarGL::onMotion(wxMouseEvent& event, niRenderWindow&)
{
    if (!shown)
        return;
    // A leave handler may delete elements: a button hides its tooltip balloon, a group head
    // rebuilds its caption, and the pointer may stand on that very balloon. Elements are held
    // by id (ids are never reused) and looked up again after every handler.
    const niTBElement* hit = elementUnder(event.GetPosition());
    const int underId = hit ? hit->getId() : 0;
    for (int elementId : getElementIds()) {
        niTBElement* element = find(elementId);
        // Every hovered element other than the one under the pointer gets leave, so moving from A
        // to B sends leave to A before enter to B.
        if (elementId == underId || !element || !element->isHovered())
            continue;
        element->setHovered(false);
        dispatch(DISPATCH_LEAVE, *element, event);
    }
    niTBElement* under = underId != 0 ? find(underId) : nullptr;
    if (!under)
        return;
    // Enter is sent only on the first motion over an element; motion follows every time, but only
    // if the element still exists after enter's handlers.
    if (!under->isHovered()) {
        under->setHovered(true);
        dispatch(DISPATCH_ENTER, *under, event);
    }
    if (niTBElement* still = find(underId))
        dispatch(DISPATCH_MOTION, *still, event);
}

void niToolbarGL::dispatch(Dispatch kind, niTBElement& element, wxMouseEvent& event)
{
    const int elementId = element.getId();
    int targetId = elementId;
    // A chain of forward ids visits each element at most once. Handlers and listeners may
    // remove elements, the source and the target among them, so both are found by id each step.
    for (std::size_t step = 0; step <= elements.size(); ++step) {
        niTBElement* target = find(targetId);
        niTBElement* source = find(elementId);
        if (!target || !source)
            return;
        switch (kind) {
        case DISPATCH_PRESS:
            target->handlePress(*source, event);
            break;
        case DISPATCH_RELEASE:
            target->handleRelease(*source, event);
            break;
        case DISPATCH_LEAVE:
            target->handleLeave(*source, event);
            break;
        case DISPATCH_ENTER:
            target->handleEnter(*source, event);
            break;
        case DISPATCH_MOTION:
            target->handleMotion(*source, event);
            break;
        }
        source = find(elementId);
        if (!source)
            return;
        // Only where the target is the source itself (the first step, unless a forward chain leads
        // back) is the source's listener told; elements reached by forwarding act only through
        // their handlers, with the original element as source.
        if (targetId == elementId && source->getListener())
            notifyListener(kind, *source, event.GetPosition());
        target = find(targetId);
        if (!target || !find(elementId) || target->getForwardId() == 0)
            return;
        // Example: A forwards to B and B forwards to 0. A handles its own press and A's listener
        // hears it, then B handles A's press, then the chain stops.
        targetId = target->getForwardId();
    }
}

void niToolbarGL::notifyListener(Dispatch kind, niTBElement& element, const wxPoint& point)
{
    niToolbarGLEvent* listener = element.getListener();
    const TBEventInfo info = eventInfo(element, this);
    // Coordinates are relative to the element's rectangle in the current viewport, 0, 0 being its
    // top-left corner.
    const wxPoint at = positionRelativeTo(element.getId(), point);
    switch (kind) {
    case DISPATCH_PRESS:
        listener->onPress(info, at.x, at.y);
        break;
    case DISPATCH_RELEASE:
        listener->onRelease(info, at.x, at.y);
        break;
    case DISPATCH_LEAVE:
        listener->onLeave(info, at.x, at.y);
        break;
    case DISPATCH_ENTER:
        // An enter reaches the listener as onEnter followed by onMotion at the same point.
        listener->onEnter(info, at.x, at.y);
        listener->onMotion(info, at.x, at.y);
        break;
    case DISPATCH_MOTION:
        listener->onMotion(info, at.x, at.y);
        break;
    }
}

} // namespace niControls
