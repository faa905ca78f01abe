#pragma once

#include "image/niImage.h"

#include <string>

namespace niTypes {

// Reads an uncompressed BMP of 8 bits per sample or more into rows top to bottom,
// blue-green-red(-alpha). An 8-bit image with a palette turns every index into the
// grey value of its entry (the largest of the entry's three colours). A bit count below
// 8 gives zero channels, so the image's create throws std::invalid_argument.
bool loadBMP(niImage<unsigned char>& image, const std::wstring& path);

// Writes a bottom-up BMP with rows padded to 4 bytes; 8-bit images get a grey palette.
// A narrow path is used as the file name as it is.
bool saveBMP(const niImage<unsigned char>& image, const std::string& path);
bool saveBMP(const niImage<unsigned char>& image, const std::wstring& path);

} // namespace niTypes
