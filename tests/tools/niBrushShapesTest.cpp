/*
 * Checks the brush shapes. niCircularMask builds a square mask of full and empty bytes, compared
 * row by row as text. niCircleOutline builds a list of pixel points that must close into an
 * unbroken ring around the centre, for radii from 0 up.
 */
#include "tools/niBrushShapes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

using niControls::niCircleOutline;
using niControls::niCircularMask;

namespace {

std::string maskRow(const niTypes::niImage<unsigned char>& mask, int row)
{
    std::string text;
    for (int col = 0; col < mask.width; ++col)
        text += mask.row(row)[col] == 255 ? '#' : mask.row(row)[col] == 0 ? '.' : '?';
    return text;
}

} // namespace

TEST(BrushShapes, CircularMaskRowsSpanTheRoundedHalfChord)
{
    const niTypes::niImage<unsigned char> mask = niCircularMask(7);
    ASSERT_EQ(mask.width, 7);
    ASSERT_EQ(mask.channels, 1);
    const char* expected[] = {"...#...", ".#####.", "#######", "#######", "#######", ".#####.", "...#..."};
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(maskRow(mask, row), expected[row]) << row;

    // An even side has its centre right of the middle; the chords are clipped to the picture.
    const niTypes::niImage<unsigned char> even = niCircularMask(4);
    EXPECT_EQ(maskRow(even, 0), "..#.");
    EXPECT_EQ(maskRow(even, 2), "####");
    EXPECT_EQ(maskRow(niCircularMask(1), 0), "#");
    EXPECT_THROW(niCircularMask(0), std::invalid_argument);
}

TEST(BrushShapes, CircleOutlineIsAClosedLoopWithoutGapsAroundTheCentre)
{
    for (int radius : {0, 1, 3, 20, 151}) {
        const wxPoint centre(300, 200);
        const std::vector<wxPoint> loop = niCircleOutline(radius, centre);
        ASSERT_FALSE(loop.empty());
        // The loop starts exactly at offset (0, radius) from the centre. Neighbours, including
        // last and first, may differ by at most one pixel per axis, and every point stays within
        // 0.75 of the radius.
        EXPECT_EQ(loop.front(), centre + wxPoint(0, radius)) << radius;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const wxPoint& a = loop[i];
            const wxPoint& b = loop[(i + 1) % loop.size()];
            EXPECT_LE(std::abs(a.x - b.x), 1) << radius << " at " << i;
            EXPECT_LE(std::abs(a.y - b.y), 1) << radius << " at " << i;
            const double dx = a.x - centre.x;
            const double dy = a.y - centre.y;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), radius, 0.75) << radius << " at " << i;
        }
    }
}
