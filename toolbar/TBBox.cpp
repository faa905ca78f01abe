/*
 * Lays out toolbar elements in rows and columns that can be nested. Items are added with
 * addElement, addBox and addSpacer, and addElement records the element's size at that moment.
 * sizeAlong gives a box's natural size. layout shares out the leftover main-axis room by
 * proportion, gives each element a position, anchor 0 and a cell size, and calls itself for nested
 * boxes. Elements that are hidden and not marked keepsSpace, or that are null, are skipped both
 * when measuring and when placing.
 */
#include "toolbar/TBBox.h"

#include "toolbar/niTBElement.h"

#include <algorithm>

namespace niControls {

namespace {

// Spacers and boxes always take space; an element takes space only when it is present and is
// either visible or marked keepsSpace.
bool takesSpace(const TBBoxItem& item)
{
    return item.kind != TBBoxItem::ITEM_ELEMENT ||
           (item.element && (item.keepsSpace || item.element->isVisible()));
}

// The item's natural size along axis, without its border.
int itemSize(const TBBoxItem& item, int axis)
{
    switch (item.kind) {
    case TBBoxItem::ITEM_SPACER:
        return item.spacer;
    case TBBoxItem::ITEM_ELEMENT:
        return takesSpace(item) ? (axis == TBBox::HORIZONTAL ? item.width : item.height) : 0;
    case TBBoxItem::ITEM_BOX:
        return item.box ? item.box->sizeAlong(axis) : 0;
    default:
        return 0;
    }
}

// c is the free room across the box. In a row, vertical centring gives c / 2, ALIGN_LEFT gives the
// border clamped to c, ALIGN_RIGHT gives c minus the border but not below 0, and anything else
// gives 0. In a column, horizontal centring gives c / 2, bottom alone gives all of c, and anything
// else gives 0.
int crossOffset(int orientation, int flags, int border, int c)
{
    if (orientation == TBBox::HORIZONTAL) {
        if (flags & TBBoxItem::ALIGN_CENTRE_VERTICAL)
            return c / 2;
        if (flags & TBBoxItem::ALIGN_LEFT)
            return std::min(border, c);
        if (flags & TBBoxItem::ALIGN_RIGHT)
            return std::max(0, c - border);
        return 0;
    }
    if (flags & TBBoxItem::ALIGN_CENTRE_HORIZONTAL)
        return c / 2;
    if ((flags & TBBoxItem::ALIGN_BOTTOM) && !(flags & TBBoxItem::ALIGN_TOP))
        return c;
    return 0;
}

} // namespace

void TBBox::addElement(niTBElement* element, int proportion, int flags, int border)
{
    TBBoxItem item;
    item.kind = TBBoxItem::ITEM_ELEMENT;
    item.element = element;
    item.proportion = proportion;
    item.flags = flags;
    item.border = border;
    if (element) {
        const auto [w, h] = element->getSize();
        item.width = w;
        item.height = h;
    }
    items.push_back(std::move(item));
}

void TBBox::addBox(std::unique_ptr<TBBox> box, int proportion, int flags, int border)
{
    TBBoxItem item;
    item.kind = TBBoxItem::ITEM_BOX;
    item.box = std::move(box);
    item.proportion = proportion;
    item.flags = flags;
    item.border = border;
    items.push_back(std::move(item));
}

void TBBox::addSpacer(int size)
{
    TBBoxItem item;
    item.kind = TBBoxItem::ITEM_SPACER;
    item.spacer = size;
    items.push_back(std::move(item));
}

int TBBox::sizeAlong(int axis) const
{
    int size = 0;
    for (const TBBoxItem& item : items) {
        int itemExtent = itemSize(item, axis);
        // An item of zero extent, such as a skipped element or an empty spacer, adds no border
        // either.
        if (itemExtent != 0)
            itemExtent += 2 * item.border;
        // Along the box's own axis the sizes add up, while across it the box is as thick as its
        // thickest item. For example, a row with items 20 and 30 wide and border 2 is 24 + 34 = 58
        // wide.
        size = axis == orientation ? size + itemExtent : std::max(size, itemExtent);
    }
    return size;
}

void TBBox::layout(int x, int y, int width, int height)
{
    const bool horizontal = orientation == HORIZONTAL;
    const int cross = horizontal ? VERTICAL : HORIZONTAL;
    const int mainExtent = horizontal ? width : height;
    const int crossExtent = horizontal ? height : width;
    int fixed = 0;
    int total = 0;
    for (const TBBoxItem& item : items) {
        if (!takesSpace(item))
            continue;
        fixed += itemSize(item, orientation) + 2 * item.border;
        total += item.proportion;
    }
    // When the items' natural sizes exceed the extent, no room is shared out and the items keep
    // their natural sizes past the end.
    const int free = std::max(0, mainExtent - fixed);
    const int boxCross = sizeAlong(cross);
    int cursor = horizontal ? x : y;
    for (const TBBoxItem& item : items) {
        if (!takesSpace(item))
            continue;
        // For example, free 100 split between proportions 1 and 3 gives 25 and 75. Integer
        // division can leave up to total - 1 pixels unused, and the long long product avoids
        // overflow.
        const int mainSize =
            itemSize(item, orientation) +
            (total > 0 ? static_cast<int>(static_cast<long long>(item.proportion) * free / total) : 0);
        // The free room across is measured against the box's natural cross size, not crossExtent.
        // With a box 40 thick and an item 24 thick, c is 16, and centring puts the item at offset
        // 8.
        const int c = std::max(0, boxCross - itemSize(item, cross));
        const int offset = crossOffset(orientation, item.flags, item.border, c);
        const int left = horizontal ? cursor + item.border : x + offset;
        const int top = horizontal ? y + offset : cursor + item.border;
        const int cellWidth = horizontal ? mainSize : crossExtent;
        const int cellHeight = horizontal ? crossExtent : mainSize;
        if (item.kind == TBBoxItem::ITEM_ELEMENT) {
            item.element->setPosition({static_cast<float>(left), static_cast<float>(top), 0.0f});
            item.element->setAnchor(0);
            item.element->setCellSize(cellWidth, cellHeight);
        } else if (item.kind == TBBoxItem::ITEM_BOX && item.box) {
            item.box->layout(left, top, cellWidth, cellHeight);
        }
        // The cursor moves by the cell plus both borders, matching what was counted into fixed.
        cursor += mainSize + 2 * item.border;
    }
}

} // namespace niControls
