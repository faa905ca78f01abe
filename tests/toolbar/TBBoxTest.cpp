/*
 * Lays out toolbar boxes of Block elements, which report a fixed natural size and record the cell
 * they are given. Positions and cells are checked against sizes worked out by hand, for a row with
 * free room and for a column without any.
 */
#include "toolbar/TBBox.h"
#include "toolbar/niTBElement.h"

#include <gtest/gtest.h>

#include <memory>

using niControls::niTBElement;
using niControls::TBBox;
using niControls::TBBoxItem;

namespace {

class Block : public niTBElement
{
  public:
    Block(int width_, int height_) : width(width_), height(height_) { setVisible(true); }
    std::array<int, 2> getSize() const override { return {width, height}; }
    void setCellSize(int cellWidth_, int cellHeight_) override
    {
        cellWidth = cellWidth_;
        cellHeight = cellHeight_;
    }
    void draw() override {}

    int left() const { return static_cast<int>(getPosition().x); }
    int top() const { return static_cast<int>(getPosition().y); }

    int width;
    int height;
    int cellWidth = -1;
    int cellHeight = -1;
};

TEST(TBBoxTest, RowSharesFreeRoomByProportionAndSkipsHiddenElements)
{
    Block a(20, 10);
    Block b(30, 20);
    Block hidden(50, 50);
    Block c(10, 10);
    hidden.setVisible(false);
    TBBox row(TBBox::HORIZONTAL);
    row.addElement(&a, 1, 0, 2);
    row.addSpacer(4);
    // A hidden element takes neither room nor a share of it, even with proportion 5.
    row.addElement(&hidden, 5, 0, 2);
    row.addElement(&b, 3, TBBoxItem::ALIGN_CENTRE_VERTICAL, 1);
    row.addElement(&c, 0, TBBoxItem::ALIGN_RIGHT, 3);
    // Each item counts its size plus twice its border: 20 + 4, spacer 4, 30 + 2 and 10 + 6. The
    // height is the tallest item, b's 20 + 2.
    EXPECT_EQ(row.sizeAlong(TBBox::HORIZONTAL), 24 + 4 + 32 + 16);
    EXPECT_EQ(row.sizeAlong(TBBox::VERTICAL), 22);

    // 100 pixels: 76 fixed, 24 free, shared 1 : 3.
    row.layout(10, 5, 100, 40);
    // a's slot is 24 + 6 = 30; its border of 2 puts it at 12 and leaves a cell 26 wide.
    EXPECT_EQ(a.left(), 12);
    EXPECT_EQ(a.top(), 5);
    EXPECT_EQ(a.getAnchor(), 0);
    EXPECT_EQ(a.cellWidth, 26);
    EXPECT_EQ(a.cellHeight, 40);
    // b's slot, 32 + 18 = 50, follows a's 30 and the spacer; its border of 1 leaves a cell 48
    // wide.
    EXPECT_EQ(b.left(), 10 + 30 + 4 + 1);
    EXPECT_EQ(b.top(), 5 + (22 - 20) / 2);
    EXPECT_EQ(b.cellWidth, 48);
    // c has proportion 0, so it gets none of the free room; its slot starts at 94.
    EXPECT_EQ(c.left(), 10 + 30 + 4 + 50 + 3);
    EXPECT_EQ(c.top(), 5 + (22 - 10) - 3);
}

TEST(TBBoxTest, ItemsThatDoNotFitKeepTheirNaturalSizes)
{
    Block a(40, 10);
    Block b(40, 10);
    auto column = std::make_unique<TBBox>(TBBox::VERTICAL);
    column->addElement(&a, 1, TBBoxItem::ALIGN_BOTTOM, 0);
    column->addElement(&b, 1, TBBoxItem::ALIGN_CENTRE_HORIZONTAL, 0);
    Block wide(60, 5);
    TBBox outer(TBBox::VERTICAL);
    outer.addElement(&wide, 0, 0, 0);
    outer.addBox(std::move(column), 0, 0, 0);
    // The box is 8 rows high against a natural 5 + 10 + 10 = 25, so nothing is shared and the
    // items keep stacking past the end.
    outer.layout(0, 0, 30, 8);
    EXPECT_EQ(wide.top(), 0);
    EXPECT_EQ(a.top(), 5);
    EXPECT_EQ(a.cellHeight, 10) << "no free room: natural size";
    EXPECT_EQ(b.top(), 15);
    EXPECT_EQ(a.left(), 0) << "bottom-aligned in a column of equal widths";
    EXPECT_EQ(b.left(), 0);
}

} // namespace
