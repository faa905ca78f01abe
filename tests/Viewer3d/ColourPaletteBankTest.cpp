/*
 * Checks the fixed 76-colour palette, by sample entries and by having no two colours equal. It
 * also checks the bank's walk through it: nextColour starts at a random index, seeded here with
 * srand, and moves one step each call, wrapping after the last. randomColour picks a palette
 * colour without moving the walk.
 */
#include "Viewer3d/Utils/ColourPaletteBank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using Zantor::Viewer3d::Utils::Colour;
using Zantor::Viewer3d::Utils::ColourPaletteBank;

namespace {

TEST(ColourPaletteBankTest, PaletteHoldsTheListedColours)
{
    EXPECT_EQ(ColourPaletteBank::colourAt(0), (Colour{153, 154, 103}));
    EXPECT_EQ(ColourPaletteBank::colourAt(14), (Colour{255, 255, 255}));
    EXPECT_EQ(ColourPaletteBank::colourAt(47), (Colour{1, 51, 1}));
    EXPECT_EQ(ColourPaletteBank::colourAt(64), (Colour{35, 103, 102}));
    EXPECT_EQ(ColourPaletteBank::colourAt(75), (Colour{154, 102, 33}));
}

TEST(ColourPaletteBankTest, EveryPaletteColourIsDistinct)
{
    std::set<Colour> colours;
    for (std::size_t i = 0; i < ColourPaletteBank::kColourCount; ++i)
        colours.insert(ColourPaletteBank::colourAt(i));
    EXPECT_EQ(colours.size(), ColourPaletteBank::kColourCount);
}

TEST(ColourPaletteBankTest, NextColourStartsAtRandomAndWrapsRound)
{
    for (unsigned seed : {1u, 7u, 12345u}) {
        std::srand(seed);
        ColourPaletteBank bank;
        // -1 means no colour has been handed out yet.
        EXPECT_EQ(bank.lastIndex(), -1);
        const Colour first = bank.nextColour();
        const int start = bank.lastIndex();
        ASSERT_GE(start, 0);
        ASSERT_LT(start, 76);
        EXPECT_EQ(first, ColourPaletteBank::colourAt(static_cast<std::size_t>(start)));
        // Eighty calls pass the end of the palette once. With start 70, for example, k = 6 gives
        // (70 + 6) % 76 = 0.
        for (int k = 1; k < 80; ++k) {
            EXPECT_EQ(bank.nextColour(),
                      ColourPaletteBank::colourAt(static_cast<std::size_t>((start + k) % 76)))
                << "seed " << seed << " load " << k;
        }
    }
}

TEST(ColourPaletteBankTest, RandomColourLeavesTheSequenceAlone)
{
    ColourPaletteBank bank;
    bank.nextColour();
    const int index = bank.lastIndex();
    for (int i = 0; i < 20; ++i) {
        const Colour colour = bank.randomColour();
        bool inPalette = false;
        for (std::size_t j = 0; j < ColourPaletteBank::kColourCount; ++j)
            inPalette = inPalette || ColourPaletteBank::colourAt(j) == colour;
        EXPECT_TRUE(inPalette);
    }
    // Twenty random picks leave the walk's position where nextColour put it.
    EXPECT_EQ(bank.lastIndex(), index);
}

} // namespace
