/*
 * Gives a reproducible pseudo-random sequence and uses it to fix the order in which a list is
 * drawn. The constructor fills 55 state words from the seed, then steps 165 times; each step
 * replaces one word by its difference with another word modulo kModulus. shuffledOrder builds a
 * fresh generator seeded with 0 on every call, so a given count always yields the same
 * permutation.
 */
#include "view/niSubtractiveRandom.h"

#include <utility>

namespace niControls {

namespace {

constexpr std::int64_t kModulus = 1000000007;
constexpr int kWords = 55;
constexpr int kDiscardedSteps = 165;

std::int64_t subtract(std::int64_t a, std::int64_t b)
{
    // C++ % keeps the dividend's sign, so a negative result is lifted into [0, kModulus):
    // subtract(3, 5) gives 1000000005.
    const std::int64_t difference = (a - b) % kModulus;
    return difference < 0 ? difference + kModulus : difference;
}

} // namespace

niSubtractiveRandom::niSubtractiveRandom(std::int64_t seed)
{
    words[0] = seed;
    std::int64_t x = seed;
    std::int64_t y = 1;
    for (int k = 1; k < kWords; ++k) {
        // Since 21 and 55 share no factor, k = 1..54 writes each of the words 1..54 once; word 0
        // holds the seed.
        words[(21 * k) % kWords] = y;
        const std::int64_t next = subtract(x, y);
        x = y;
        y = next;
    }
    for (int k = 0; k < kDiscardedSteps; ++k)
        step();
}

void niSubtractiveRandom::step()
{
    // Both indices move down together with wrap-around, keeping their gap; the first step uses
    // words 54 and 23.
    i = i == 0 ? kWords - 1 : i - 1;
    j = j == 0 ? kWords - 1 : j - 1;
    words[i] = subtract(words[i], words[j]);
}

int niSubtractiveRandom::draw(int lo, int hi)
{
    step();
    const float fraction = static_cast<float>(words[i]) / 1.0e9f;
    return lo + static_cast<int>(fraction * static_cast<float>(hi - lo + 1));
}

std::vector<std::size_t> shuffledOrder(std::size_t count)
{
    std::vector<std::size_t> order(count);
    for (std::size_t k = 0; k < count; ++k)
        order[k] = k;
    niSubtractiveRandom random(0);
    // a runs from count - 1 down to 2, so positions 0 and 1 only change when swapped with a higher
    // one.
    for (std::size_t a = count; a-- > 2;) {
        const int drawn = random.draw(0, static_cast<int>(a) - 1);
        const std::size_t c =
            drawn < 0 || drawn > static_cast<int>(a) - 1 ? 0 : static_cast<std::size_t>(drawn);
        std::swap(order[a], order[c]);
    }
    return order;
}

} // namespace niControls
