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
    int components = 0;
    int lumaH = 1;
    int lumaV = 1;
};

// Converts rows 0..height-1 to the output form (see niJPEGOutputForm), bringing chroma to
// full resolution with the triangular filter first. Unknown forms write nothing.
void niJPEGWriteRows(const niJPEGPlanes& planes, int width, int height, uint8_t* output, int rowBytes,
                     int form);

} // namespace niImageJPEG
} // namespace niTypes
