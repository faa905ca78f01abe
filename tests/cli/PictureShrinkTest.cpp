/*
 * Checks that shrinkPicture averages each factor by factor block of a four-channel picture into
 * one pixel, where the colour is averaged only over pixels that are not transparent while alpha is
 * averaged over all of them. Bytes sit in blue, green, red, alpha order, so {0, 0, 255, 255} is
 * opaque red.
 */
#include "cli/render/PictureShrink.h"

#include <gtest/gtest.h>

#include <array>

using niTypes::niImage;

namespace {

TEST(PictureShrink, AveragesBlocksWithTransparentPixelsLendingNoColour)
{
    // Two 2x2 blocks side by side: the left one half red, half transparent black; the right one
    // all opaque, two white and two black pixels.
    const std::array<std::array<unsigned char, 4>, 8> pixels = {{{0, 0, 255, 255},
                                                                 {0, 0, 0, 0},
                                                                 {255, 255, 255, 255},
                                                                 {0, 0, 0, 255},
                                                                 {0, 0, 0, 0},
                                                                 {0, 0, 255, 255},
                                                                 {0, 0, 0, 255},
                                                                 {255, 255, 255, 255}}};
    niImage<unsigned char> source;
    source.create(4, 2, 4, 16);
    for (int i = 0; i < 8; ++i)
        std::copy(pixels[i].begin(), pixels[i].end(), source.row(i / 4) + 4 * (i % 4));
    niImage<unsigned char> target;
    Zantor::Render::shrinkPicture(source, 2, target);
    ASSERT_EQ(target.width, 2);
    ASSERT_EQ(target.height, 1);
    const unsigned char* left = target.row(0);
    // Only the two opaque red pixels lend colour, so the colour stays pure red; alpha is (255 + 0
    // + 0 + 255) / 4 = 127.5, expected as 128.
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(left[2], 255);
    EXPECT_EQ(left[3], 128);
    const unsigned char* right = target.row(0) + 4;
    // Two white and two black opaque pixels give (255 + 0 + 0 + 255) / 4 = 127.5 in each colour
    // channel, expected as 128, and alpha stays 255.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(right[c], 128) << c;
    EXPECT_EQ(right[3], 255);
}

} // namespace
