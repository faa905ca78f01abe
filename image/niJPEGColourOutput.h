#pragma once

#include <cstdint>

namespace niTypes {
namespace niImageJPEG {

// Decoded sample planes of a frame. Plane 0 is luma at full resolution; planes 1 and 2
// (Cb, Cr) are halved horizontally when lumaH is 2 and vertically when lumaV is 2.
struct niJPEGPlanes
{
    const uint8_t* plane[3] = {};
    int rowLength[3] = {};
    // Rows held; a plane shorter than the picture is a ring in which row y is y % rows.
    int rows[3] = {};
    int components = 0;
    int lumaH = 1;
    int lumaV = 1;
};

// Where and how decoded rows go: the output's first row, the distance between rows in
// bytes and the form (see niJPEGOutputForm).
struct niJPEGOutput
{
    uint8_t* pixels = nullptr;
    int rowBytes = 0;
    int form = 0;
};

// Converts rows firstRow..endRow-1 of a width x height picture to the output, bringing
// chroma to full resolution with the triangular filter first; the chroma rows next to
// those rows must be decoded already. Unknown forms write nothing.
void niJPEGWriteRows(const niJPEGPlanes& planes, int width, int height, int firstRow, int endRow,
                     const niJPEGOutput& output);

} // namespace niImageJPEG
} // namespace niTypes
