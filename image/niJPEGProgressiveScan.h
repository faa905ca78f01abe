#pragma once

#include <cstdint>

namespace niTypes {
namespace niImageJPEG {

class niJPEGBitReader;
struct niJPEGHuffmanDecoder;

// What one scan of a progressive frame adds to the blocks it codes: the coefficients of a
// band of zigzag positions first..last, either their first values with the low bits below
// bit `low` dropped, or one more bit (bit `low`) of values coded before. Blocks hold
// quantised coefficients in zigzag order.
class niJPEGProgressiveScan
{
  public:
    // Band and bit positions as the scan header gives them; a DC scan has first = last = 0.
    niJPEGProgressiveScan(int first, int last, int high, int low);

    // A DC scan takes DC tables, an AC scan AC tables; a DC refinement takes none.
    bool usesDCTable() const { return first_ == 0 && !refine_; }
    bool usesACTable() const { return first_ > 0; }

    // A restart point ends a run of blocks without coefficients in the band.
    void restart() { emptyBlocks_ = 0; }

    // Adds the scan's data for one block. The table is the one usesDCTable or usesACTable
    // asks for (unused for a DC refinement); predictor is the block's component's DC
    // predictor.
    void decodeBlock(niJPEGBitReader& bits, const niJPEGHuffmanDecoder& table, int16_t* block,
                     int32_t& predictor);

  private:
    void firstDC(niJPEGBitReader& bits, const niJPEGHuffmanDecoder& table, int16_t* block,
                 int32_t& predictor) const;
    void refineDC(niJPEGBitReader& bits, int16_t* block) const;
    void firstAC(niJPEGBitReader& bits, const niJPEGHuffmanDecoder& table, int16_t* block);
    void refineAC(niJPEGBitReader& bits, const niJPEGHuffmanDecoder& table, int16_t* block);
    // Reads the length of a run of empty blocks that starts with this one.
    void readEmptyRun(niJPEGBitReader& bits, int run);

    int first_;
    int last_;
    int low_;
    bool refine_;
    // Blocks still to come that have no coefficient in the band (besides refinement bits).
    int emptyBlocks_ = 0;
};

} // namespace niImageJPEG
} // namespace niTypes
