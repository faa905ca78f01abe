/*
 * Decodes one progressive JPEG scan, block by block, into quantised coefficients in zigzag order.
 * decodeBlock chooses one of four routines from the band start and the refine flag: first DC
 * values, DC refinement bits, first AC values or AC refinement bits. DC values accumulate in the
 * caller's per-component predictor. The AC routines share emptyBlocks_, a run count that spans
 * blocks. Blocks must therefore arrive in scan order, with restart() called at each restart point.
 */
#include "image/niJPEGProgressiveScan.h"

#include "image/niJPEGBitReader.h"
#include "image/niJPEGHuffmanDecoder.h"

#include <algorithm>
#include <stdexcept>

namespace niTypes {
namespace niImageJPEG {

namespace {

// Damaged data can code values beyond the coefficients' 16 bits: they are held at the limits.
int16_t saturated(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Reads the correction bit of a coefficient coded before; a set bit moves it away from 0.
inline void correct(niJPEGBitReader& bits, int16_t& coefficient, int bit)
{
    // The correction bit is read even when the bit is already set, so the bit stream stays in
    // step.
    if (bits.bits(1) != 0 && (coefficient & bit) == 0) {
        // With bit 4, 8 becomes 12 and -8 becomes -12.
        coefficient = saturated(coefficient >= 0 ? coefficient + bit : coefficient - bit);
    }
}

} // namespace

// A non-zero high bit position marks a scan that refines values coded before.
niJPEGProgressiveScan::niJPEGProgressiveScan(int first, int last, int high, int low)
    : first_(first), last_(last), low_(low), refine_(high != 0)
{
}

void niJPEGProgressiveScan::decodeBlock(niJPEGBitReader& bits, const niJPEGHuffmanDecoder& table,
                                        int16_t* block, int32_t& predictor)
{
    if (first_ == 0) {
        if (refine_) {
            refineDC(bits, block);
        } else {
            firstDC(bits, table, block, predictor);
        }
    } else if (refine_) {
        refineAC(bits, table, block);
    } else {
        firstAC(bits, table, block);
    }
}

void niJPEGProgressiveScan::firstDC(niJPEGBitReader& bits, const niJPEGHuffmanDecoder& table, int16_t* block,
                                    int32_t& predictor) const
{
    const int category = bits.decode(table);
    // A category is a bit count, and above 16 no valid difference exists.
    if (category > 16) {
        throw std::runtime_error("JPEGDecoder: Corrupted image");
    }
    if (category != 0) {
        // receive gives the signed difference carried in category bits.
        predictor = saturated(int64_t(predictor) + bits.receive(category));
    }
    // Multiplying instead of shifting keeps negative predictors defined: -3 with low_ 1 gives -6.
    block[0] = saturated(int64_t(predictor) * (1 << low_));
}

void niJPEGProgressiveScan::refineDC(niJPEGBitReader& bits, int16_t* block) const
{
    if (bits.bits(1) != 0) {
        // Only bit low_ is set; a DC refinement reads one raw bit and uses no table.
        block[0] = static_cast<int16_t>(block[0] | (1 << low_));
    }
}

void niJPEGProgressiveScan::firstAC(niJPEGBitReader& bits, const niJPEGHuffmanDecoder& table, int16_t* block)
{
    if (emptyBlocks_ > 0) {
        --emptyBlocks_;
        return;
    }
    const int scale = 1 << low_;
    for (int k = first_; k <= last_; ++k) {
        // A non-zero result packs the zero run in bits 4 to 7 and the coefficient from bit 8 up,
        // as unpacked here. A zero result sends the symbol through the full decode.
        const int fast = bits.fastAC(table);
        if (fast != 0) {
            k += (fast >> 4) & 15;
            // A run that passes the band's end ends the block without writing beyond last_.
            if (k > last_) {
                return;
            }
            block[k] = saturated((fast >> 8) * scale);
            continue;
        }
        const int symbol = bits.decode(table);
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            // Symbol 0xF0 passes sixteen zeros: fifteen here and one by the loop's increment.
            if (run == 15) {
                k += 15;
                continue;
            }
            // Any other zero-size symbol opens a run of empty blocks that includes this one, which
            // is used up at once.
            readEmptyRun(bits, run);
            --emptyBlocks_;
            return;
        }
        k += run;
        if (k > last_) {
            return;
        }
        block[k] = saturated(int64_t(bits.receive(size)) * scale);
    }
}

void niJPEGProgressiveScan::refineAC(niJPEGBitReader& bits, const niJPEGHuffmanDecoder& table, int16_t* block)
{
    const int bit = 1 << low_;
    int k = first_;
    // New symbols are read only outside a run of empty blocks; inside one, the block takes only
    // correction bits.
    if (emptyBlocks_ == 0) {
        for (; k <= last_; ++k) {
            const int symbol = bits.decode(table);
            int run = symbol >> 4;
            int value = 0;
            if ((symbol & 15) != 0) {
                // A new coefficient is always +-1 at this bit position.
                value = bits.bits(1) != 0 ? bit : -bit;
            } else if (run != 15) {
                // End of band: the rest of this block, from k on, is handled below as the run's
                // first block.
                readEmptyRun(bits, run);
                break;
            }
            // Passes `run` zero coefficients; those coded before get their correction bits.
            for (; k <= last_; ++k) {
                if (block[k] != 0) {
                    correct(bits, block[k], bit);
                } else if (--run < 0) {
                    break;
                }
            }
            if (value != 0 && k <= last_) {
                block[k] = static_cast<int16_t>(value);
            }
        }
    }
    if (emptyBlocks_ > 0) {
        // Coefficients that are already non-zero still take one correction bit each, in band
        // order.
        for (; k <= last_; ++k) {
            if (block[k] != 0) {
                correct(bits, block[k], bit);
            }
        }
        --emptyBlocks_;
    }
}

void niJPEGProgressiveScan::readEmptyRun(niJPEGBitReader& bits, int run)
{
    // Run 2 with extra bits 3 gives 4 + 3 = 7 blocks, this one included; run 0 gives only this
    // block.
    emptyBlocks_ = 1 << run;
    if (run != 0) {
        emptyBlocks_ += bits.bits(run);
    }
}

} // namespace niImageJPEG
} // namespace niTypes
