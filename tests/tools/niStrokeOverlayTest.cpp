#include "tools/niStrokeOverlay.h"

#include "tools/niBrushShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using niControls::niStrokeOverlay;

namespace {

const niStrokeOverlay::Colour kColour{{1, 2, 3, 4}};

niTypes::niImage<unsigned char> squareBrush(int side)
{
    niTypes::niImage<unsigned char> brush(side, side, 1, side);
    std::fill(brush.data, brush.data + brush.size, 255);
    return brush;
}

// A row of the stroke's mask: '#' painted, '.' clear.
std::string maskRow(const niStrokeOverlay& overlay, int row)
{
    const std::vector<unsigned char> mask = overlay.paintedMask();
    const int width = overlay.getPicture().width;
    std::string text;
    for (int x = 0; x < width; ++x)
        text += mask[std::size_t(row * width + x)] ? '#' : '.';
    return text;
}

} // namespace

// Without a toolbar the stroke lives only in its picture, which a tool reads back at the end.
TEST(StrokeOverlay, StampsTheBrushInItsColourAlongTheWholePath)
{
    niStrokeOverlay overlay;
    ASSERT_TRUE(overlay.begin(nullptr, nullptr, 12, 5, squareBrush(3), kColour));
    EXPECT_FALSE(overlay.isActive());
    overlay.stamp({1, 2});
    overlay.stamp({10, 2});
    EXPECT_EQ(maskRow(overlay, 0), "............");
    EXPECT_EQ(maskRow(overlay, 1), "############") << "a fast move leaves no gap";
    EXPECT_EQ(maskRow(overlay, 3), "############");
    EXPECT_EQ(maskRow(overlay, 4), "............");
    const unsigned char* pixel = overlay.getPicture().row(2) + 4 * 5;
    EXPECT_EQ(std::string(pixel, pixel + 4), std::string(kColour.begin(), kColour.end()));

    // The circular brush leaves the corners of its square clear.
    ASSERT_TRUE(overlay.begin(nullptr, nullptr, 12, 5, niControls::niCircularMask(3), kColour));
    overlay.stamp({5, 2});
    EXPECT_EQ(maskRow(overlay, 1), ".....#......");
    EXPECT_EQ(maskRow(overlay, 2), "....###.....");

    EXPECT_FALSE(overlay.begin(nullptr, nullptr, 0, 5, squareBrush(3), kColour));
    EXPECT_TRUE(overlay.getPicture().empty()) << "no stale stroke from before";
}

TEST(StrokeOverlay, OnlyStampAnywhereReachesInFromOutsideThePicture)
{
    niStrokeOverlay overlay;
    ASSERT_TRUE(overlay.begin(nullptr, nullptr, 8, 3, squareBrush(5), kColour));
    overlay.stamp({-1, 1});
    EXPECT_EQ(maskRow(overlay, 1), "........");
    overlay.stampAnywhere({-1, 1});
    EXPECT_EQ(maskRow(overlay, 1), "##......");
    // The line from there runs on inside the picture.
    overlay.stampAnywhere({3, 1});
    EXPECT_EQ(maskRow(overlay, 0), "######..");
}
