#pragma once

#include "image/niImage.h"

namespace niTypes {

// Decodes XPM icon lines into a picture: red-green-blue-alpha order, tightly packed rows,
// alpha 0 where the icon has the key colour niIconKeyColour (red 1, green 2, blue 3) and 255
// elsewhere. Throws std::invalid_argument "niImage::create - invalid image size" when the
// lines give no picture.
niImage<unsigned char> niImageFromXPM(const char* const* xpm);

} // namespace niTypes
