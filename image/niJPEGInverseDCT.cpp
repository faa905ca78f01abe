/*
 * Turns one 8 x 8 block of prescaled DCT coefficients into 8-bit samples, and builds the
 * dequantisation factors that produce that prescaling. niJPEGDequantScale builds its table on the
 * first call and returns the same 64 factors after that. niJPEGInverseDCT converts the
 * coefficients to float and runs transformLanes twice: first over columns, then over rows, with
 * each pass transposing its output. It then rounds and clamps the samples and copies eight rows
 * into the caller's image. niJPEGFillDC handles a block that has only a DC term, writing one
 * rounded value to all 64 samples.
 */
#include "image/niJPEGInverseDCT.h"

#include "image/niVectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace niTypes {
namespace niImageJPEG {

namespace {

struct DequantScale
{
    // Natural order, index v * 8 + u with u the horizontal frequency; factor[0] is 65536 * 0.5 *
    // 0.5 = 16384.
    int32_t factor[64];

    DequantScale()
    {
        const double pi = 3.14159265358979323846;
        double c[8];
        c[0] = 0.5;
        for (int k = 1; k < 8; ++k) {
            c[k] = std::cos(k * pi / 16) / std::sqrt(2.0);
        }
        for (int v = 0; v < 8; ++v) {
            for (int u = 0; u < 8; ++u) {
                factor[v * 8 + u] = static_cast<int32_t>(std::lround(65536 * c[u] * c[v]));
            }
        }
    }
};

// One-dimensional scaled transform (Arai, Agui and Nakajima) on eight lanes at once:
// element k of lane j is in[k * 8 + j]; results go to out[j * 8 + k], so two passes
// transform rows and columns and leave the block in its original orientation. Elements
// from `used` on are taken as zero.
template <int used> inline float element(const float* in, int k, int j)
{
    return k < used ? in[k * 8 + j] : 0.0f;
}

// Because used is a template argument, each element test is a constant, so the four-element
// variant does no work for rows 4 to 7.
template <int used> inline void transformLanes(const float* in, float* out)
{
    for (int j = 0; j < 8; ++j) {
        // Even half: inputs 0, 2, 4 and 6 give e0 to e3.
        const float even10 = element<used>(in, 0, j) + element<used>(in, 4, j);
        const float even11 = element<used>(in, 0, j) - element<used>(in, 4, j);
        const float even13 = element<used>(in, 2, j) + element<used>(in, 6, j);
        const float even12 = (element<used>(in, 2, j) - element<used>(in, 6, j)) * 1.414213562f - even13;
        const float e0 = even10 + even13;
        const float e3 = even10 - even13;
        const float e1 = even11 + even12;
        const float e2 = even11 - even12;

        // Odd half: inputs 1, 3, 5 and 7 give o4 to o7, which are added to and subtracted from the
        // even terms to form mirrored output pairs.
        const float z13 = element<used>(in, 5, j) + element<used>(in, 3, j);
        const float z10 = element<used>(in, 5, j) - element<used>(in, 3, j);
        const float z11 = element<used>(in, 1, j) + element<used>(in, 7, j);
        const float z12 = element<used>(in, 1, j) - element<used>(in, 7, j);
        const float o7 = z11 + z13;
        const float o11 = (z11 - z13) * 1.414213562f;
        const float z5 = (z10 + z12) * 1.847759065f;
        const float o10 = z12 * 1.082392200f - z5;
        const float o12 = z10 * -2.613125930f + z5;
        const float o6 = o12 - o7;
        const float o5 = o11 - o6;
        const float o4 = o10 + o5;

        out[j * 8 + 0] = e0 + o7;
        out[j * 8 + 7] = e0 - o7;
        out[j * 8 + 1] = e1 + o6;
        out[j * 8 + 6] = e1 - o6;
        out[j * 8 + 2] = e2 + o5;
        out[j * 8 + 5] = e2 - o5;
        out[j * 8 + 4] = e3 + o4;
        out[j * 8 + 3] = e3 - o4;
    }
}

} // namespace

const int32_t* niJPEGDequantScale()
{
    // A function-local static is constructed once, on the first call, even when several threads
    // make that call together.
    static const DequantScale scale;
    return scale.factor;
}

NI_VECTOR_CLONES void niJPEGInverseDCT(int32_t* coefficients, uint8_t* output, int rowLength,
                                       bool lowFrequencies)
{
    float input[64];
    float rows[64];
    float samples[64];
    for (int i = 0; i < 64; ++i) {
        input[i] = static_cast<float>(coefficients[i]);
        // Zeroing here leaves the buffer ready for the next block, so a caller writes only the
        // coefficients that block has.
        coefficients[i] = 0;
    }
    // With lowFrequencies the first pass reads input rows 0 to 3 only. After the transpose, the
    // second pass reads only the results for columns 0 to 3, since the other columns produce
    // zeros.
    if (lowFrequencies) {
        transformLanes<4>(input, rows);
        transformLanes<4>(rows, samples);
    } else {
        transformLanes<8>(input, rows);
        transformLanes<8>(rows, samples);
    }
    uint8_t clamped[64];
    for (int i = 0; i < 64; ++i) {
        // Dividing by 512 removes the prescale: a lone DC of 512 * s reaches every sample
        // unchanged through both passes. Adding 0.5 and truncating rounds to nearest, so DC 51456
        // gives 100.5 + 0.5 = 101.
        const float value = samples[i] * (1.0f / 512.0f) + 0.5f;
        // Clamping first keeps the float within 0..255, so the conversion to int is defined and
        // the narrowing to uint8_t cannot wrap.
        clamped[i] = static_cast<uint8_t>(static_cast<int>(std::min(std::max(value, 0.0f), 255.0f)));
    }
    for (int y = 0; y < 8; ++y) {
        // Rows are rowLength bytes apart, so output must span 7 * rowLength + 8 bytes.
        std::memcpy(output + y * rowLength, clamped + y * 8, 8);
    }
}

void niJPEGFillDC(int32_t dc, uint8_t* output, int rowLength)
{
    // Adding 256 before the shift by 9 rounds dc / 512 to nearest, the same as the transform's +
    // 0.5: dc 51456 gives 51712 >> 9 = 101.
    const uint64_t value = static_cast<uint64_t>(std::clamp((dc + 256) >> 9, 0, 255));
    // Multiplying by this constant copies the byte into all eight bytes, so one 8-byte copy writes
    // a whole row.
    const uint64_t row = value * 0x0101010101010101ull;
    for (int y = 0; y < 8; ++y) {
        std::memcpy(output + y * rowLength, &row, 8);
    }
}

} // namespace niImageJPEG
} // namespace niTypes
