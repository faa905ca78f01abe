#pragma once

#include "image/niImage.h"

namespace niTypes {

// Widens or narrows source to newWidth columns: columns left of column keep their place,
// column itself repeats to fill the gap, and the right part keeps its distance to the
// right edge. Returns false (destination unchanged) when column lies outside the
// source; throws "niImage::create - invalid image size" for a size below one. The
// source is read as tightly packed rows.
bool niStretchImage(const niImage<unsigned char>& source, niImage<unsigned char>& destination, int newWidth,
                    int column);

// The same rule on columns (at column) and rows (at row) at once.
bool niStretchImage(const niImage<unsigned char>& source, niImage<unsigned char>& destination, int newWidth,
                    int newHeight, int column, int row);

} // namespace niTypes
