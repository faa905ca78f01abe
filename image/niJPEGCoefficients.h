#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace niTypes {
namespace niImageJPEG {

// The quantised coefficients of every block of a progressive frame, gathered over its
// scans: per component a grid of blocks covering the frame's MCUs, each block 64 values in
// zigzag order. Once every scan is read, rows of blocks are dequantised and transformed to
// samples.
class niJPEGCoefficients
{
  public:
    // Makes a grid of blocksWide x blocksHigh zero blocks for each component.
    void allocate(const int* blocksWide, const int* blocksHigh, int components);
    bool allocated() const { return grids_[0].blocks != nullptr; }

    // Block (column, row) of the component's grid.
    int16_t* block(int component, int column, int row) const
    {
        const Grid& grid = grids_[component];
        return grid.blocks.get() + (size_t(row) * grid.wide + size_t(column)) * 64;
    }
    // Distance from one block to the one below it, in coefficients.
    size_t rowStep(int component) const { return grids_[component].wide * 64; }

    // Keeps the quantisation table (zigzag order, prescaled for the inverse transform) that
    // the component's blocks are dequantised with: the one in force at its first scan.
    void keepQuantTable(int component, const int32_t* table);

    // Transforms rowCount rows of blocks of the component, from block row firstRow on, into
    // samples whose rows are rowLength bytes apart.
    void transformRows(int component, int firstRow, int rowCount, uint8_t* samples, size_t rowLength);

  private:
    struct Grid
    {
        std::unique_ptr<int16_t, decltype(&std::free)> blocks{nullptr, &std::free};
        size_t wide = 0;
        size_t high = 0;
        int32_t quant[64] = {};
        bool quantKept = false;
    };

    Grid grids_[3];
    // Dequantised coefficients of one block in natural order; the transform clears them.
    int32_t natural_[64] = {};
};

} // namespace niImageJPEG
} // namespace niTypes
