/*
 * Builds the new picture by finding the source row and column for each destination pixel through
 * one index rule, copies the pixel, then moves the result into destination.
 */
#include "image/niImageStretch.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace niTypes {

namespace {

// Source index of destination index i when a line of oldCount grows to newCount by
// repeating element at.
int sourceIndex(int i, int at, int oldCount, int newCount)
{
    if (i < at) {
        return i;
    }
    // Example: 5 columns to 8 at column 2 gives 0 and 1 unchanged, 2 through 5 all give max(2,
    // i-3) = 2, then 6 gives 3 and 7 gives 4. Narrowing skips source columns starting at at.
    return std::max(at, i + oldCount - newCount);
}

} // namespace

bool niStretchImage(const niImage<unsigned char>& source, niImage<unsigned char>& destination, int newWidth,
                    int column)
{
    return niStretchImage(source, destination, newWidth, source.height, column, 0);
}

bool niStretchImage(const niImage<unsigned char>& source, niImage<unsigned char>& destination, int newWidth,
                    int newHeight, int column, int row)
{
    if (column < 0 || column >= source.width || row < 0 || row >= source.height) {
        return false;
    }
    // Alignment 1 gives rows of exactly width * channels; create throws here for a size below one.
    niImage<unsigned char> stretched(newWidth, newHeight, source.channels, -1);
    const size_t pixelBytes = static_cast<size_t>(source.channels);
    const size_t sourceRow = static_cast<size_t>(source.width) * pixelBytes;
    for (int y = 0; y < newHeight; ++y) {
        const unsigned char* from = source.data + sourceIndex(y, row, source.height, newHeight) * sourceRow;
        unsigned char* to = stretched.row(y);
        for (int x = 0; x < newWidth; ++x) {
            std::memcpy(to + x * pixelBytes,
                        from + sourceIndex(x, column, source.width, newWidth) * pixelBytes, pixelBytes);
        }
    }
    destination = std::move(stretched);
    return true;
}

} // namespace niTypes
