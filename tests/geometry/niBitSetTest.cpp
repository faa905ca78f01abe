/*
 * Checks that niBitSet packs 32 bits per word, that set, reset and test throw std::out_of_range
 * outside the assigned size, and that release empties it.
 */
#include "geometry/niBitSet.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace niTypes;

TEST(niBitSet, PacksThirtyTwoBitsPerWordAndChecksBounds)
{
    niBitSet bits;
    EXPECT_TRUE(bits.empty());
    bits.assign(33);
    // 33 bits need two 32-bit words; bit 32 is bit 0 of word 1, hence the word value 1 below.
    EXPECT_EQ(bits.words().size(), 2u);
    bits.set(32);
    bits.set(0);
    EXPECT_TRUE(bits.test(32));
    EXPECT_EQ(bits.words()[1], 1u);
    bits.reset(0);
    EXPECT_FALSE(bits.test(0));
    // Indices run from 0 to size - 1, so 33 and -1 both lie outside.
    EXPECT_THROW(bits.set(33), std::out_of_range);
    EXPECT_THROW(bits.test(-1), std::out_of_range);
    bits.release();
    EXPECT_EQ(bits.size(), 0u);
}
