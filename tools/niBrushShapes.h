#pragma once

#include "image/niImage.h"

#include <wx/gdicmn.h>

#include <vector>

namespace niControls {

// A one-channel square picture of side n, 255 inside the circle of radius n / 2 about its
// centre pixel (n / 2, n / 2) and 0 outside: each row spans the columns within
// int(sqrt(c^2 - j^2) + 0.5) of the centre, j being the row's distance from it. Throws
// std::invalid_argument "niImage::create - invalid image size" for a side below 1.
niTypes::niImage<unsigned char> niCircularMask(int side);

// The pixels of a circle of the radius about centre as one closed loop, without gaps between
// neighbours: the first quadrant from the top (0, r) clockwise to (r, 0) with the steep part
// filled in row by row, then the same mirrored into the other three quadrants.
std::vector<wxPoint> niCircleOutline(int radius, const wxPoint& centre);

} // namespace niControls
