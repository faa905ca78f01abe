#pragma once

#include <cstdint>

namespace niTypes {
namespace niImageJPEG {

// Dequantisation factor of each frequency (natural order): 65536 * c(u) * c(v) rounded,
// c(0) = 1/2 and c(k) = cos(k pi / 16) / sqrt(2). A coefficient multiplied by its
// quantiser and by this factor / 256 is what the inverse transform takes; a block of
// constant sample s then has the DC input 512 * s.
const int32_t* niJPEGDequantScale();

// The DC input of a block of samples 128: the level shift rides in the DC term.
inline constexpr int32_t niJPEGLevelShift = 128 * 512;
// DC inputs are held within this: far beyond any DC of 8-bit samples, near enough to zero
// that sums cannot overflow.
inline constexpr int64_t niJPEGDCLimit = 1 << 24;

// Writes the 8 x 8 samples of prescaled coefficients (natural order) to output, rows
// rowLength bytes apart, and clears the coefficients for the next block. With
// lowFrequencies only the 4 x 4 corner of lowest frequencies may be non-zero, which a
// shorter transform exploits.
void niJPEGInverseDCT(int32_t* coefficients, uint8_t* output, int rowLength, bool lowFrequencies);

// Fills the 8 x 8 samples with the value of a block that has only its DC term.
void niJPEGFillDC(int32_t dc, uint8_t* output, int rowLength);

// Writes a block whose AC coefficients (natural order, prescaled) end at zigzag position
// last: a fill when there is none, the shorter transform when all lie in the low corner.
inline void niJPEGTransformBlock(int32_t dc, int32_t* coefficients, int last, uint8_t* output, int rowLength)
{
    if (last == 0) {
        niJPEGFillDC(dc, output, rowLength);
        return;
    }
    coefficients[0] = dc;
    niJPEGInverseDCT(coefficients, output, rowLength, last <= 9);
}

} // namespace niImageJPEG
} // namespace niTypes
