#pragma once

#include "image/niImage.h"

#include <istream>
#include <ostream>
#include <string>

namespace niTypes {

// Reads a PNG through libpng. Colour images arrive in blue-green-red(-alpha) order,
// grey in one channel, grey with alpha in two; a transparency chunk adds an alpha
// channel; 16-bit samples are cut to 8 bits. Palette images of fewer than 8 bits fail.
// Any library error gives false.
bool loadPNG(niImage<unsigned char>& image, const std::wstring& path);
bool loadPNG(niImage<unsigned char>& image, std::istream& input);

// Writes an 8-bit PNG: 1 channel grey, 2 grey with alpha, 3 colour, 4 colour with alpha,
// colour images taken in blue-green-red(-alpha) order. The compression level runs from 0 (none)
// through 1 (fastest) to 9 (smallest); -1 is zlib's default balance. Rows are left unfiltered
// at levels 0 and 1.
bool savePNG(const niImage<unsigned char>& image, const std::wstring& path);
bool savePNG(const niImage<unsigned char>& image, std::ostream& output, int compressionLevel = -1);

} // namespace niTypes
