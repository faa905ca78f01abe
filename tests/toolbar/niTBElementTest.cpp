/*
 * Tests toolbar element placement and its basic fields through FixedSizeElement, a 10 x 20 element
 * that draws nothing. Screen anchors are checked in a 640 x 480 viewport with the element at (50,
 * 50). Relative anchors are checked beside a reference rectangle. The last tests cover refusing
 * the element's own id as its forward id, and the defaults an element starts with.
 */
#include "toolbar/niTBElement.h"

#include <gtest/gtest.h>

#include <string>

using niControls::niTBElement;
using niControls::niTBRect;

namespace {

class FixedSizeElement : public niTBElement
{
  public:
    FixedSizeElement(int x, int y, int placement)
    {
        // The position is the offset from the side or centre the anchor names.
        setPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
        setAnchor(placement);
    }
    std::array<int, 2> getSize() const override { return {10, 20}; }
    void draw() override {}
};

constexpr std::array<int, 4> kViewport{0, 0, 640, 480};

struct PlacementCase
{
    int anchor;
    int left;
    int top;
};

class ScreenAnchorTest : public testing::TestWithParam<PlacementCase>
{
};

} // namespace

TEST_P(ScreenAnchorTest, PlacesTopLeftCornerFromViewportSide)
{
    const PlacementCase& expected = GetParam();
    const FixedSizeElement element(50, 50, expected.anchor);
    const niTBRect rect = element.getRect(kViewport);
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    // The rectangle always spans the element's own size from the placed corner.
    EXPECT_EQ(rect.right, expected.left + 10);
    EXPECT_EQ(rect.bottom, expected.top + 20);
}

// Anchors 0 and 1 place the corner at the position. Anchor 2 measures y from the bottom, 480 - 1 -
// 50 = 429, and anchor 3 measures x from the right, 640 - 1 - 50 = 589. Anchor 4 does both, and
// anchor 5 adds the position to the centre, 320 + 50 = 370 and 240 + 50 = 290. The element's size
// never moves the corner.
INSTANTIATE_TEST_SUITE_P(Anchors, ScreenAnchorTest,
                         testing::Values(PlacementCase{0, 50, 50}, PlacementCase{1, 50, 50},
                                         PlacementCase{2, 50, 429}, PlacementCase{3, 589, 50},
                                         PlacementCase{4, 589, 429}, PlacementCase{5, 370, 290},
                                         // Without a reference element the relative anchors
                                         // fall back to the position itself.
                                         PlacementCase{16, 50, 50}),
                         [](const testing::TestParamInfo<PlacementCase>& test) {
                             // Names each case after its anchor number, as in Anchor2.
                             return "Anchor" + std::to_string(test.param.anchor);
                         });

TEST(RelativeAnchorTest, PlacesBesideReferenceWithGap)
{
    // Reference 40 x 30 at (100, 200); the element is 10 x 20 and the gap 4.
    const niTBRect reference{100, 200, 140, 230};
    // Anchor 16 centres across and sits above: 100 + (40 - 10) / 2 = 115 and 200 - 20 - 4 = 176.
    // Anchor 17 sits below, 230 + 4 = 234. Anchor 18 sits to the left, 100 - 10 - 4 = 86, centred
    // down at 200 + (30 - 20) / 2 = 205. Anchor 19 sits to the right, 140 + 4 = 144.
    const PlacementCase cases[] = {{16, 115, 176}, {17, 115, 234}, {18, 86, 205}, {19, 144, 205}};
    for (const PlacementCase& expected : cases) {
        // The x of the position serves as the gap to the reference.
        const FixedSizeElement element(4, 0, expected.anchor);
        const niTBRect rect = element.getRect(kViewport, &reference);
        EXPECT_EQ(rect.left, expected.left) << "anchor " << expected.anchor;
        EXPECT_EQ(rect.top, expected.top) << "anchor " << expected.anchor;
        EXPECT_EQ(rect.right - rect.left, 10);
        EXPECT_EQ(rect.bottom - rect.top, 20);
    }
}

TEST(ElementTest, RefusesItsOwnIdAsForwardId)
{
    FixedSizeElement element(0, 0, 1);
    element.setId(7);
    // Naming itself is refused and leaves the forward id at 0; any other id is taken.
    EXPECT_FALSE(element.setForwardId(7));
    EXPECT_EQ(element.getForwardId(), 0);
    EXPECT_TRUE(element.setForwardId(3));
    EXPECT_EQ(element.getForwardId(), 3);
}

TEST(ElementTest, DefaultsToHiddenScreenAnchoredTopLeft)
{
    const FixedSizeElement element(0, 0, 1);
    // An element starts with id -1, no kind, and hidden.
    EXPECT_EQ(element.getId(), -1);
    EXPECT_EQ(element.getKind(), niTBElement::KIND_NONE);
    EXPECT_TRUE(element.isScreenAnchored());
    EXPECT_FALSE(element.isVisible());
}
