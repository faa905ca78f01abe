/*
 * Pins the subtractive random generator and the shuffledOrder helper built on it to fixed
 * sequences, so any change to the seeding, the stepping or the scaling of a draw shows up as a
 * changed number.
 */
#include "view/niSubtractiveRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

using niControls::niSubtractiveRandom;
using niControls::shuffledOrder;

// The expected values come from a separate implementation of the seeding, the steps and the
// single-precision draw.
TEST(SubtractiveRandom, FirstDrawsOfSeedZero)
{
    niSubtractiveRandom random(0);
    const int expected[] = {82, 92, 98, 3, 36};
    for (int value : expected)
        EXPECT_EQ(random.draw(0, 99), value);
}

TEST(SubtractiveRandom, ShuffledOrderForListLengths)
{
    struct Case
    {
        std::size_t count;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {0, {}},
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2, 1}},
        {5, {0, 4, 1, 2, 3}},
        {10, {2, 4, 3, 8, 5, 1, 0, 6, 9, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shuffledOrder(c.count), c.order) << c.count << " elements";
}

TEST(SubtractiveRandom, LongListIsAPermutationAndRepeats)
{
    // Two calls give the same order, so the shuffle is fixed; sorting it must then give exactly 0
    // to 999, one each.
    std::vector<std::size_t> order = shuffledOrder(1000);
    EXPECT_EQ(order, shuffledOrder(1000));
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < order.size(); ++k)
        ASSERT_EQ(order[k], k);
}
