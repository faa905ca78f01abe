#pragma once

#include "image/niImage.h"

#include <string>

namespace niTypes {

// Loads a ".bmp", ".jpg" or ".png" file, chosen by the extension in any letter case.
// Other extensions return false without opening the file. Never throws: a file the
// reader cannot decode gives false.
bool loadImage(niImage<unsigned char>& image, const std::wstring& path);

} // namespace niTypes
