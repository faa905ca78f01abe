#pragma once

#include "geometry/niPoint3.h"

#include <cstddef>
#include <vector>

namespace niControls {

// A run of consecutive triangles drawn in one call, with the lowest and highest vertex index it
// uses. A wide run is one triangle whose corners lie too far apart in the vertex array to be
// drawn by index range.
struct niIndexRun
{
    std::size_t begin;
    std::size_t end;
    int lowest;
    int highest;
    bool wide;
};

// Cuts count triangles into runs whose vertex index range stays narrow. A GL driver copies every
// vertex of a draw's index range from the client's arrays: one triangle that joins the first
// and the last vertex of a scan (the seam of a closed mesh) would make a draw copy the whole
// vertex array. A run may span up to the larger of narrowRange and spanPerTriangle vertices per
// triangle of it; a triangle wider than that on its own is a wide run of its own.
std::vector<niIndexRun> narrowIndexRuns(const niTypes::niPoint3<int>* triangles, std::size_t count,
                                        std::size_t narrowRange = 1 << 16, std::size_t spanPerTriangle = 6);

} // namespace niControls
