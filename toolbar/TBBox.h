#pragma once

#include <memory>
#include <vector>

namespace niControls {

class niTBElement;
struct TBBox;

// One entry of a box: an element, a nested box or a fixed gap.
struct TBBoxItem
{
    enum Kind
    {
        ITEM_ELEMENT = 1,
        ITEM_BOX = 2,
        ITEM_SPACER = 3
    };
    // Cross alignment flags.
    enum Flags
    {
        ALIGN_TOP = 0x01,
        ALIGN_BOTTOM = 0x02,
        ALIGN_LEFT = 0x04,
        ALIGN_RIGHT = 0x08,
        ALIGN_CENTRE_VERTICAL = 0x10,
        ALIGN_CENTRE_HORIZONTAL = 0x20
    };

    int kind = ITEM_SPACER;
    niTBElement* element = nullptr;
    std::unique_ptr<TBBox> box;
    int spacer = 0;
    int proportion = 0;
    int flags = 0;
    // Pixels on both sides along both axes.
    int border = 0;
    // A hidden element keeps its cell, so that the items after it stay in place.
    bool keepsSpace = false;
    // The element's size when the item was made.
    int width = 0;
    int height = 0;
};

// A row (horizontal) or column (vertical) that places its items one after another and
// shares the room left over by their natural sizes among them by proportion.
struct TBBox
{
    enum Orientation
    {
        HORIZONTAL = 1,
        VERTICAL = 2
    };

    explicit TBBox(int orientation_) : orientation(orientation_) {}

    void addElement(niTBElement* element, int proportion, int flags, int border);
    void addBox(std::unique_ptr<TBBox> box, int proportion, int flags, int border);
    void addSpacer(int size);

    // Natural size along axis 1 (x) or 2 (y).
    int sizeAlong(int axis) const;
    // Places the items inside the rectangle; elements get anchor 0 at their cell's corner.
    void layout(int x, int y, int width, int height);

    int orientation;
    std::vector<TBBoxItem> items;
};

} // namespace niControls
