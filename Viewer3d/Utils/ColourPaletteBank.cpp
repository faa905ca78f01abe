/*
 * Hands out palette colours. On first use nextColour starts at a random index, then moves one
 * place per call and wraps after the last. randomColour draws a fresh index each time and leaves
 * nextColour's turn alone. Every colour is read as three consecutive table entries: red, green and
 * blue.
 */
#include "Viewer3d/Utils/ColourPaletteBank.h"

#include <algorithm>
#include <cstdlib>

namespace Zantor::Viewer3d::Utils {

namespace {

constexpr int kCount = static_cast<int>(ColourPaletteBank::kColourCount);

// Red, green, blue of every colour, in order.
constexpr int kPalette[kCount * 3] = {
    153, 154, 103, 154, 153, 34,  80,  34,  243, 37,  34,  179, 255, 102, 34,  205, 102, 33,  38,  103, 179,
    79,  102, 243, 154, 204, 63,  68,  205, 62,  103, 0,   1,   103, 51,  52,  255, 35,  103, 230, 103, 103,
    255, 255, 255, 204, 204, 205, 205, 153, 103, 205, 153, 34,  205, 35,  103, 154, 35,  103, 52,  51,  52,
    255, 255, 91,  206, 255, 91,  103, 34,  103, 129, 35,  154, 255, 255, 205, 205, 204, 154, 205, 255, 255,
    97,  255, 255, 205, 35,  154, 255, 35,  33,  205, 35,  32,  255, 154, 103, 255, 153, 34,  154, 35,  52,
    231, 154, 255, 230, 154, 205, 34,  0,   103, 154, 103, 230, 181, 35,  230, 65,  154, 102, 65,  154, 34,
    205, 255, 205, 98,  255, 179, 205, 204, 255, 255, 205, 255, 103, 0,   52,  1,   51,  1,   51,  52,  0,
    255, 204, 205, 230, 154, 154, 96,  205, 204, 97,  255, 64,  103, 51,  1,   154, 35,  1,   205, 204, 63,
    103, 102, 154, 154, 102, 154, 95,  205, 153, 255, 205, 153, 255, 204, 63,  243, 78,  154, 35,  52,  103,
    0,   52,  52,  35,  103, 102, 103, 102, 32,  36,  103, 32,  244, 78,  230, 68,  154, 230, 96,  205, 255,
    154, 154, 230, 103, 103, 103, 153, 103, 103, 153, 154, 154, 66,  154, 153, 154, 102, 33};

// A pseudo-random palette index from the C library generator, taken in the range 0..32767 so
// that the spread does not depend on the library's RAND_MAX.
int randomIndex()
{
    const float draw = static_cast<float>(std::rand() % 32768);
    // For example, a draw of 16384 gives 16384/32767×76 ≈ 38.0, which is index 38; a draw of 32767
    // gives 76, which min clamps to 75.
    return std::min(static_cast<int>(draw / 32767.0f * kCount), kCount - 1);
}

} // namespace

Colour ColourPaletteBank::colourAt(std::size_t index)
{
    // The index is taken modulo the count, so any index is valid: 76 gives colour 0 and 77 gives
    // colour 1.
    const int* rgb = kPalette + 3 * (index % kColourCount);
    return {rgb[0], rgb[1], rgb[2]};
}

Colour ColourPaletteBank::nextColour()
{
    if (m_index < 0) {
        // One generator value is discarded before the starting index is drawn.
        std::rand();
        m_index = randomIndex();
    } else {
        // For example, from 75 the next index is 0.
        m_index = (m_index + 1) % kCount;
    }
    return colourAt(static_cast<std::size_t>(m_index));
}

Colour ColourPaletteBank::randomColour()
{
    // m_index is left unchanged, so the sequence of nextColour is not disturbed.
    return colourAt(static_cast<std::size_t>(randomIndex()));
}

} // namespace Zantor::Viewer3d::Utils
