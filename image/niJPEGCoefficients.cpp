/*
 * Keeps, per component, a zeroed grid of 64-coefficient blocks that the scans fill, along with the
 * first quantisation table handed in for it. transformRows dequantises each block, with DC kept
 * apart and AC in natural order, and passes them with the last nonzero zigzag position to the
 * inverse transform, writing 8 sample rows per block row.
 */
#include "image/niJPEGCoefficients.h"

#include "image/niHugePageAdvice.h"
#include "image/niJPEGInverseDCT.h"
#include "image/niJPEGZigzag.h"

#include <algorithm>
#include <new>

namespace niTypes {
namespace niImageJPEG {

void niJPEGCoefficients::allocate(const int* blocksWide, const int* blocksHigh, int components)
{
    for (int c = 0; c < components; ++c) {
        Grid& grid = grids_[c];
        grid.wide = size_t(blocksWide[c]);
        grid.high = size_t(blocksHigh[c]);
        const size_t count = grid.wide * grid.high * 64;
        // calloc leaves every coefficient zero until a scan writes it, and quantKept is cleared so
        // that the next keepQuantTable call takes effect again.
        grid.blocks.reset(static_cast<int16_t*>(std::calloc(count, sizeof(int16_t))));
        grid.quantKept = false;
        if (!grid.blocks) {
            throw std::bad_alloc();
        }
        // Large zeroed buffers come from the system untouched; the first scan touches them all,
        // which costs far less in huge pages.
        adviseHugePages(grid.blocks.get(), count * sizeof(int16_t));
    }
}

void niJPEGCoefficients::keepQuantTable(int component, const int32_t* table)
{
    Grid& grid = grids_[component];
    // Later calls for the same component are ignored until allocate runs again.
    if (!grid.quantKept) {
        std::copy(table, table + 64, grid.quant);
        grid.quantKept = true;
    }
}

void niJPEGCoefficients::transformRows(int component, int firstRow, int rowCount, uint8_t* samples,
                                       size_t rowLength)
{
    const Grid& grid = grids_[component];
    const int32_t* quant = grid.quant;
    const int stride = static_cast<int>(rowLength);
    for (int row = 0; row < rowCount; ++row) {
        uint8_t* out = samples + size_t(row) * 8 * rowLength;
        for (size_t column = 0; column < grid.wide; ++column, out += 8) {
            const int16_t* coefficients = block(component, int(column), firstRow + row);
            // DC is widened to 64 bits before the level shift and then clamped, so a large
            // coefficient times its table entry cannot overflow the value the transform receives.
            const int64_t dc = int64_t(coefficients[0]) * quant[0] + niJPEGLevelShift;
            const int32_t clampedDC =
                static_cast<int32_t>(std::clamp<int64_t>(dc, -niJPEGDCLimit, niJPEGDCLimit));
            int last = 0;
            // Every position is stored, zero or not: a branch per coefficient would be
            // mispredicted in noisy pictures.
            for (int k = 1; k < 64; ++k) {
                const int32_t value = coefficients[k] * quant[k];
                natural_[niJPEGZigzag[k]] = value;
                last = value != 0 ? k : last;
            }
            niJPEGTransformBlock(clampedDC, natural_, last, out, stride);
        }
    }
}

} // namespace niImageJPEG
} // namespace niTypes
