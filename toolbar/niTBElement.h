#pragma once

#include "geometry/niPoint3.h"

#include <array>
#include <string>

class wxMouseEvent;

namespace niControls {

class niToolbarGL;
class niToolbarGLEvent;

// A rectangle in window pixels, rows counted from the top.
struct niTBRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Something drawn by the GL toolbar or over the view: a picture or a button placed in the
// window. The element knows its own size; where it goes follows from its position and anchor.
class niTBElement
{
  public:
    enum Kind
    {
        KIND_NONE = 0,
        KIND_BUTTON = 1,
        KIND_IMAGE = 2
    };
    // Which corner of the viewport the position counts from, or which side of the
    // relative-to element the element sits on (the position's x is then the gap).
    enum Anchor
    {
        TOP_LEFT = 1,
        BOTTOM_LEFT = 2,
        TOP_RIGHT = 3,
        BOTTOM_RIGHT = 4,
        CENTRE = 5,
        ABOVE = 16,
        BELOW = 17,
        LEFT_OF = 18,
        RIGHT_OF = 19
    };

    virtual ~niTBElement() = default;

    // Width and height in pixels.
    virtual std::array<int, 2> getSize() const = 0;
    // Called by a box layout with the cell the element gets.
    virtual void setCellSize(int /*width*/, int /*height*/) {}
    // Mouse events; element is the one the toolbar found under the pointer, which differs
    // from this one when the event was forwarded here.
    virtual void handleLeave(niTBElement& /*element*/, wxMouseEvent& /*event*/) {}
    virtual void handleEnter(niTBElement& /*element*/, wxMouseEvent& /*event*/) {}
    virtual void handleMotion(niTBElement& /*element*/, wxMouseEvent& /*event*/) {}
    virtual void handlePress(niTBElement& /*element*/, wxMouseEvent& /*event*/) {}
    virtual void handleRelease(niTBElement& /*element*/, wxMouseEvent& /*event*/) {}
    virtual void draw() = 0;

    int getId() const { return id; }
    void setId(int value) { id = value; }
    int getKind() const { return kind; }
    const niTypes::niPoint3<float>& getPosition() const { return position; }
    void setPosition(const niTypes::niPoint3<float>& value) { position = value; }
    bool isScreenAnchored() const { return screenAnchored; }
    void setScreenAnchored(bool value) { screenAnchored = value; }
    int getAnchor() const { return anchor; }
    void setAnchor(int value) { anchor = value; }
    bool isVisible() const { return visible; }
    void setVisible(bool value) { visible = value; }
    int getRelativeToId() const { return relativeToId; }
    void setRelativeToId(int value) { relativeToId = value; }
    const std::wstring& getTooltip() const { return tooltip; }
    void setTooltip(const std::wstring& value) { tooltip = value; }
    bool isHovered() const { return hovered; }
    void setHovered(bool value) { hovered = value; }
    niToolbarGLEvent* getListener() const { return listener; }
    void setListener(niToolbarGLEvent* value) { listener = value; }
    niToolbarGL* getToolbar() const { return toolbar; }
    void setToolbar(niToolbarGL* value) { toolbar = value; }
    int getForwardId() const { return forwardId; }
    // Refuses (returns false) the element's own id: events would go round in a circle.
    bool setForwardId(int value);

    // The element's rectangle in a viewport (x, y, width, height) under the current GL
    // matrices. reference is the rectangle of the relative-to element, or null when there
    // is none; anchors 16..19 need it and fall back to the position's corner without it.
    niTBRect getRect(const std::array<int, 4>& viewport, const niTBRect* reference = nullptr) const;
    // getRect with the current GL viewport.
    niTBRect getRect(const niTBRect* reference = nullptr) const;

  protected:
    int kind = KIND_NONE;

  private:
    niTBRect screenRect(const std::array<int, 4>& viewport, const niTBRect* reference) const;
    niTBRect projectedRect(const std::array<int, 4>& viewport) const;

    int id = -1;
    niTypes::niPoint3<float> position{0.0f, 0.0f, 0.0f};
    bool screenAnchored = true;
    int anchor = TOP_LEFT;
    bool visible = false;
    int relativeToId = 0;
    int forwardId = 0;
    std::wstring tooltip;
    bool hovered = false;
    niToolbarGLEvent* listener = nullptr;
    niToolbarGL* toolbar = nullptr;
};

} // namespace niControls
