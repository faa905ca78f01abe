#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace niControls {

// A subtractive pseudo-random generator with 55 state words and modulus 1000000007. The same
// seed always gives the same sequence, so a draw list of a given length is always shuffled the
// same way.
class niSubtractiveRandom
{
  public:
    explicit niSubtractiveRandom(std::int64_t seed);

    // A value in [lo, hi] from the next state word, computed in single precision; rounding can
    // give hi + 1, which the caller must treat as out of range.
    int draw(int lo, int hi);

  private:
    void step();

    std::array<std::int64_t, 55> words{};
    int i = 0;
    int j = 24;
};

// The draw order of a list of count elements: the identity shuffled from the last index down to
// 2, swapping element a with a drawn element in [0, a - 1] (0 when the draw falls outside), with a
// fresh generator seeded with 0.
std::vector<std::size_t> shuffledOrder(std::size_t count);

} // namespace niControls
