/*
 * Turns decoded luma and chroma sample rows into output pixels in one of three packed forms.
 * niJPEGWriteRows takes each output row's chroma rows, blends them vertically when chroma is
 * halved in height and widens them when it is halved in width, then converts with convertBGR and
 * packs the result with writePixels. Grey frames go through writeGrey instead, which copies luma
 * into all three channels. Planes may be rings, so every row is fetched through planeRow, and the
 * chroma rows next to the requested rows must already be held.
 */
#include "image/niJPEGColourOutput.h"

#include "image/niIJPEGDecoder.h"
#include "image/niVectorClones.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace niTypes {
namespace niImageJPEG {

namespace {

// Fetches row y of a component through the ring rule: a plane holding 48 rows gives picture row 50
// from its row 2.
const uint8_t* planeRow(const niJPEGPlanes& planes, int component, int y)
{
    return planes.plane[component] +
           static_cast<size_t>(y % planes.rows[component]) * planes.rowLength[component];
}

// Vertical step of 2x vertical chroma: the nearer row weighs three times the farther.
NI_VECTOR_CLONES void blendRows(const uint8_t* nearRow, const uint8_t* farRow, int count, uint8_t* out)
{
    for (int i = 0; i < count; ++i) {
        // Adding 2 before the shift rounds to nearest: near 100 and far 60 give (300 + 60 + 2) >>
        // 2 = 90.
        out[i] = static_cast<uint8_t>((3 * nearRow[i] + farRow[i] + 2) >> 2);
    }
}

// Doubles a row to width samples; every output lies a quarter of a step from its
// nearest input and the edges repeat the end samples.
void widenRow(const uint8_t* in, int width, uint8_t* out)
{
    out[0] = in[0];
    // Each step writes two outputs between inputs i-1 and i. Width 5 runs two steps over three
    // inputs and fills out[1..4]; width 4 runs one step over two inputs and fills out[1..2].
    const int pairs = (width - 1) / 2;
    for (int i = 1; i <= pairs; ++i) {
        const int a = in[i - 1];
        const int c = in[i];
        out[2 * i - 1] = static_cast<uint8_t>((3 * a + c + 2) >> 2);
        out[2 * i] = static_cast<uint8_t>((a + 3 * c + 2) >> 2);
    }
    if (width % 2 == 0) {
        // An even width leaves its last output with no right neighbour, so it repeats the final
        // input.
        out[width - 1] = in[width / 2 - 1];
    }
}

NI_VECTOR_CLONES void convertBGR(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, int width,
                                 uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        const int y = luma[x];
        // Chroma is centred on zero before it is scaled.
        const int b = cb[x] - 128;
        const int r = cr[x] - 128;
        // The factors are fixed point with 16 fraction bits. Adding 32768 rounds to nearest, and
        // the clamp keeps overshoot within a byte.
        out[3 * x + 0] = static_cast<uint8_t>(std::clamp(y + ((116130 * b + 32768) >> 16), 0, 255));
        out[3 * x + 1] =
            static_cast<uint8_t>(std::clamp(y + ((-22554 * b - 46802 * r + 32768) >> 16), 0, 255));
        out[3 * x + 2] = static_cast<uint8_t>(std::clamp(y + ((91881 * r + 32768) >> 16), 0, 255));
    }
}

void writePixels(const uint8_t* bgr, int width, int form, uint8_t* out)
{
    if (form == niJPEGOutputBGR) {
        std::memcpy(out, bgr, static_cast<size_t>(width) * 3);
        return;
    }
    for (int x = 0; x < width; ++x, bgr += 3) {
        if (form == niJPEGOutputBGRA) {
            out[4 * x + 0] = bgr[0];
            out[4 * x + 1] = bgr[1];
            out[4 * x + 2] = bgr[2];
            out[4 * x + 3] = 255;
        } else {
            const uint16_t pixel =
                static_cast<uint16_t>((bgr[2] >> 3) << 10 | (bgr[1] >> 3) << 5 | bgr[0] >> 3);
            // memcpy stores the value in host byte order and needs no alignment of the output.
            std::memcpy(out + 2 * x, &pixel, 2);
        }
    }
}

void writeGrey(const niJPEGPlanes& planes, int width, int firstRow, int endRow, const niJPEGOutput& output)
{
    // A single scratch row is reused for every output row.
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * 3);
    for (int y = firstRow; y < endRow; ++y) {
        const uint8_t* luma = planeRow(planes, 0, y);
        for (int x = 0; x < width; ++x) {
            bgr[3 * x] = bgr[3 * x + 1] = bgr[3 * x + 2] = luma[x];
        }
        writePixels(bgr.data(), width, output.form,
                    output.pixels + static_cast<ptrdiff_t>(y) * output.rowBytes);
    }
}

} // namespace

void niJPEGWriteRows(const niJPEGPlanes& planes, int width, int height, int firstRow, int endRow,
                     const niJPEGOutput& output)
{
    const int form = output.form;
    // Any other form returns before a byte is written.
    if (form != niJPEGOutputRGB555 && form != niJPEGOutputBGR && form != niJPEGOutputBGRA) {
        return;
    }
    if (planes.components == 1) {
        writeGrey(planes, width, firstRow, endRow, output);
        return;
    }
    // Halved sizes round up: with lumaV 2, a 5-row picture has 3 chroma rows and a 5-wide one has
    // 3 chroma columns.
    const int chromaWidth = planes.lumaH == 2 ? (width + 1) / 2 : width;
    const int chromaRows = planes.lumaV == 2 ? (height + 1) / 2 : height;
    // Seven widths in all: two blended rows, two widened rows and three for the converted colour
    // row.
    std::vector<uint8_t> work(static_cast<size_t>(width) * 7);
    uint8_t* blended[2] = {work.data(), work.data() + width};
    uint8_t* full[2] = {work.data() + 2 * width, work.data() + 3 * width};
    uint8_t* bgr = work.data() + 4 * width;
    for (int y = firstRow; y < endRow; ++y) {
        const int j = planes.lumaV == 2 ? y / 2 : y;
        const uint8_t* chroma[2];
        for (int c = 0; c < 2; ++c) {
            chroma[c] = planeRow(planes, c + 1, j);
            if (planes.lumaV == 2) {
                // An even row blends with the chroma row above and an odd row with the one below,
                // clamped at the picture's edges. For example, y 4 weighs chroma row 2 against row
                // 1, and y 5 weighs row 2 against row 3.
                const int other = y % 2 == 0 ? std::max(j - 1, 0) : std::min(j + 1, chromaRows - 1);
                blendRows(chroma[c], planeRow(planes, c + 1, other), chromaWidth, blended[c]);
                chroma[c] = blended[c];
            }
            if (planes.lumaH == 2) {
                widenRow(chroma[c], width, full[c]);
                chroma[c] = full[c];
            }
        }
        uint8_t* out = output.pixels + static_cast<ptrdiff_t>(y) * output.rowBytes;
        const uint8_t* luma = planeRow(planes, 0, y);
        // For BGR, the conversion writes straight into the output and skips the scratch row.
        if (form == niJPEGOutputBGR) {
            convertBGR(luma, chroma[0], chroma[1], width, out);
            continue;
        }
        convertBGR(luma, chroma[0], chroma[1], width, bgr);
        writePixels(bgr, width, form, out);
    }
}

} // namespace niImageJPEG
} // namespace niTypes
