/*
 * Checks the helpers that derive button pictures for each state, using pictures of one or a few
 * pixels and comparing their raw blue-green-red-alpha bytes.
 */
#include "toolbar/niButtonPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using niTypes::niImage;

namespace {

// A one-pixel blue-green-red-alpha picture.
niImage<unsigned char> pixel(std::array<unsigned char, 4> samples)
{
    niImage<unsigned char> picture(1, 1, 4, -1);
    for (int i = 0; i < 4; ++i)
        picture.data[i] = samples[i];
    return picture;
}

// Reads the four bytes of the first pixel in storage order.
std::array<int, 4> samples(const niImage<unsigned char>& picture)
{
    return {picture.data[0], picture.data[1], picture.data[2], picture.data[3]};
}

TEST(ButtonPicturesTest, DerivedPicturesKeepAlphaAndChangeOnlyColour)
{
    // Disabled turns any colour into grey 200 and keeps alpha 77. Hover raises blue from 100 to
    // 120, clips green at 255 and leaves red 0 and alpha 90 unchanged.
    EXPECT_EQ(samples(niControls::niDisabledPicture(pixel({30, 200, 10, 77}))),
              (std::array<int, 4>{200, 200, 200, 77}));
    EXPECT_EQ(samples(niControls::niHoverPicture(pixel({100, 250, 0, 90}))),
              (std::array<int, 4>{120, 255, 0, 90}));
    // An empty picture comes back empty rather than failing.
    EXPECT_TRUE(niControls::niHoverPicture(niImage<unsigned char>()).empty());
}

TEST(ButtonPicturesTest, OverlayCoversTheBaseOnlyWhereItIsNotTransparent)
{
    niImage<unsigned char> base(2, 1, 4, -1);
    niImage<unsigned char> overlay(2, 1, 4, -1);
    const unsigned char baseSamples[8] = {10, 20, 30, 255, 10, 20, 30, 255};
    // The first overlay pixel has alpha 0, so the base pixel 10, 20, 30 stays; the second is
    // opaque and replaces the base outright.
    const unsigned char overlaySamples[8] = {200, 200, 200, 0, 250, 0, 0, 255};
    std::copy(baseSamples, baseSamples + 8, base.data);
    std::copy(overlaySamples, overlaySamples + 8, overlay.data);
    const niImage<unsigned char> result = niControls::niOverlaid(base, overlay);
    EXPECT_EQ(std::vector<int>(result.data, result.data + 8),
              (std::vector<int>{10, 20, 30, 255, 250, 0, 0, 255}));
}

TEST(ButtonPicturesTest, PressedPictureSitsOnAnOpaquerPlate)
{
    // A fully transparent 8 x 8 icon, so everything the pressed picture shows comes from its
    // plate.
    niImage<unsigned char> clear(8, 8, 4, -1);
    std::fill(clear.data, clear.data + clear.size, 0);
    const niImage<unsigned char> pressed = niControls::niPressedPicture(clear);
    EXPECT_EQ(pressed.row(0)[3], 0) << "cut corner";
    // Index 4 * 4 + 3 is the alpha of the pixel at column 4, and + 0 and + 2 are its blue and red
    // bytes.
    EXPECT_GT(pressed.row(4)[4 * 4 + 3], 100) << "the plate shows through a transparent icon";
    EXPECT_GT(pressed.row(4)[4 * 4 + 0], pressed.row(4)[4 * 4 + 2]) << "a blue plate";
}

} // namespace
