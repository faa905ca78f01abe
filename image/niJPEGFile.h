#pragma once

#include "image/niImage.h"

#include <cstddef>
#include <string>
#include <vector>

namespace niTypes {

// JPEG files through the system's own codec; images are 3-channel blue-green-red.
bool loadJPEG(niImage<unsigned char>& image, const std::wstring& path);
bool decodeJPEG(niImage<unsigned char>& image, const unsigned char* bytes, size_t length);
// Baseline 4:2:0 at quality 1..100; only 3-channel images.
bool encodeJPEG(const niImage<unsigned char>& image, std::vector<unsigned char>& bytes, int quality);
// A narrow path is used as the file name as it is.
bool saveJPEG(const niImage<unsigned char>& image, const std::string& path, int quality);
bool saveJPEG(const niImage<unsigned char>& image, const std::wstring& path, int quality);

} // namespace niTypes
