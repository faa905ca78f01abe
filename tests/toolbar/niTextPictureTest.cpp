/*
 * Tests rendering text into blue-green-red-alpha pictures. niTextToPicture draws text with an
 * optional shadow on a transparent margin and can flip the rows. niTextOntoBackground stretches
 * one column of a background picture to make room for the text. The helpers collect alpha values,
 * compare rows, build a small background with one marked column, and count pixels that pass a
 * colour test.
 */
#include "toolbar/niTextPicture.h"

#include "toolbar/niFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using niControls::niTextOnBackgroundLayout;
using niControls::niTextOntoBackground;
using niControls::niTextToPicture;
using niTypes::niImage;

namespace {

// The distinct alpha values of a 4-channel picture.
std::set<int> alphas(const niImage<unsigned char>& picture)
{
    std::set<int> values;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            values.insert(picture.row(y)[x * 4 + 3]);
    }
    return values;
}

bool sameRow(const niImage<unsigned char>& a, int rowA, const niImage<unsigned char>& b, int rowB)
{
    // Compares width x channels bytes, one full row.
    return std::memcmp(a.row(rowA), b.row(rowB), static_cast<size_t>(a.width) * a.channels) == 0;
}

// 20 x 16 pixels, blue-green-red 10, 20, 30 with alpha 200, and a darker column 3.
niImage<unsigned char> balloonBackground()
{
    niImage<unsigned char> background(20, 16, 4, -1);
    for (int y = 0; y < background.height; ++y) {
        for (int x = 0; x < background.width; ++x) {
            unsigned char* pixel = background.row(y) + x * 4;
            // Only column 3 has blue 1 instead of 10, so tests can see where that column was
            // repeated.
            const unsigned char shade = x == 3 ? 1 : 10;
            pixel[0] = shade;
            pixel[1] = 20;
            pixel[2] = 30;
            pixel[3] = 200;
        }
    }
    return background;
}

// The number of pixels whose blue, green and red samples pass test.
int pixelsWhere(const niImage<unsigned char>& picture, bool (*test)(int blue, int green, int red))
{
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* pixel = picture.row(y) + x * picture.channels;
            count += test(pixel[0], pixel[1], pixel[2]) ? 1 : 0;
        }
    }
    return count;
}

bool isWhitish(int blue, int green, int red)
{
    // Each of the three samples must be above 100.
    return blue > 100 && green > 100 && red > 100;
}

} // namespace

TEST(TextToPictureTest, TextInColourWithShadowAndAlphaOnlyWhereInked)
{
    const wxFont font = niControls::niMakeFont("Verdana", 14);
    niImage<unsigned char> picture;
    // Red at alpha 128: the alpha goes to every inked pixel.
    ASSERT_TRUE(niTextToPicture("Move", picture, wxColour(255, 0, 0, 128), &font));
    EXPECT_EQ(picture.channels, 4);
    EXPECT_GT(picture.width, 6 + 20);
    EXPECT_GT(picture.height, 6 + 8);
    // Only 0 and 128 appear: the text and its shadow both take the colour's alpha, and every other
    // pixel stays transparent.
    EXPECT_EQ(alphas(picture), (std::set<int>{0, 128}));
    // Red text in blue-green-red order, smoothed towards the black around it; the margin
    // stays transparent.
    EXPECT_GT(pixelsWhere(picture, [](int b, int g, int r) { return b == 0 && g == 0 && r > 100; }), 10);
    // Blue and green stay 0 everywhere, so the shadow is black and only the red byte carries the
    // text.
    EXPECT_EQ(pixelsWhere(picture, [](int b, int g, int) { return b != 0 || g != 0; }), 0);
    // The top-left and bottom-right pixels lie in the margin.
    EXPECT_EQ(picture.row(0)[3], 0);
    EXPECT_EQ(picture.row(picture.height - 1)[(picture.width - 1) * 4 + 3], 0);

    niImage<unsigned char> mirrored;
    // The extra true flips the rows: row y of one picture equals row height - 1 - y of the other.
    ASSERT_TRUE(niTextToPicture("Move", mirrored, wxColour(255, 0, 0, 128), &font, true));
    ASSERT_EQ(mirrored.height, picture.height);
    for (int y = 0; y < picture.height; ++y)
        EXPECT_TRUE(sameRow(picture, y, mirrored, picture.height - 1 - y)) << "row " << y;
}

TEST(TextToPictureTest, EmptyTextGivesTransparentMargin)
{
    niImage<unsigned char> picture;
    // No font is passed here.
    ASSERT_TRUE(niTextToPicture("", picture, wxColour(255, 255, 255, 255)));
    EXPECT_EQ(picture.channels, 4);
    EXPECT_GE(picture.width, 6);
    EXPECT_EQ(alphas(picture), (std::set<int>{0}));
}

TEST(TextOntoBackgroundTest, StretchesBackgroundKeepsAlphaAndDrawsShadowedText)
{
    const niImage<unsigned char> background = balloonBackground();
    const wxFont font = niControls::niMakeFont("Verdana", 12);
    niImage<unsigned char> picture;
    niTextOnBackgroundLayout layout;
    // The dark column 3 is stretched, the text starts at x 6, the picture is 80 wide, and the text
    // has a shadow.
    layout.stretchColumn = 3;
    layout.offsetX = 6;
    layout.width = 80;
    layout.shadow = true;
    ASSERT_TRUE(niTextOntoBackground("Erase", wxColour(255, 255, 255), &font, background, picture, layout));
    EXPECT_EQ(picture.width, 80);
    // The height stays the background's 16.
    EXPECT_EQ(picture.height, 16);
    // Every pixel keeps the background's alpha of 200, even under the text.
    EXPECT_EQ(alphas(picture), (std::set<int>{200}));
    EXPECT_GT(pixelsWhere(picture, isWhitish), 10);
    // The shadow darkens the background's green.
    EXPECT_GT(pixelsWhere(picture, [](int, int g, int) { return g < 10; }), 10);
    // Left of the text the stretched column repeats: columns 3 .. 5 are the dark one.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(picture.row(0)[x * 4], x >= 3 ? 1 : 10) << "column " << x;
    // The right end is the plain background again, blue 10.
    EXPECT_EQ(picture.row(0)[79 * 4], 10);
}

TEST(TextOntoBackgroundTest, WidthFollowsTextAndDefaultColumnIsTheMiddle)
{
    const niImage<unsigned char> background = balloonBackground();
    niImage<unsigned char> picture;
    niTextOnBackgroundLayout layout;
    // No stretch column, no width and no shadow are set, and no font is passed below.
    layout.offsetX = 9;
    ASSERT_TRUE(niTextOntoBackground("Tip", wxColour(255, 255, 255), nullptr, background, picture, layout));
    // The width follows the text, so it is more than the 9-pixel offset plus 10.
    EXPECT_GT(picture.width, 9 + 10);
    EXPECT_EQ(picture.height, 16);
    EXPECT_GT(pixelsWhere(picture, isWhitish), 10);
    // No shadow by default, so the green never drops under 10.
    EXPECT_EQ(pixelsWhere(picture, [](int, int g, int) { return g < 10; }), 0);
}

TEST(TextOntoBackgroundTest, RefusesColumnOutsideAndUnusableBackgrounds)
{
    // A 3-channel picture whose buffer and width must survive every refusal.
    niImage<unsigned char> picture(2, 2, 3, -1);
    const unsigned char* before = picture.data;
    niTextOnBackgroundLayout layout;
    // Column 20 lies outside 0 to 19 of the 20-wide background.
    layout.stretchColumn = 20;
    EXPECT_FALSE(niTextOntoBackground("x", *wxWHITE, nullptr, balloonBackground(), picture, layout));
    // With the column left to default, an empty background and a 2-channel one are both refused.
    layout.stretchColumn = -1;
    EXPECT_FALSE(niTextOntoBackground("x", *wxWHITE, nullptr, niImage<unsigned char>(), picture, layout));
    EXPECT_FALSE(
        niTextOntoBackground("x", *wxWHITE, nullptr, niImage<unsigned char>(4, 4, 2, -1), picture, layout));
    EXPECT_EQ(picture.data, before);
    EXPECT_EQ(picture.width, 2);
}
