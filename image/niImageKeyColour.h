#pragma once

#include "image/niImage.h"

namespace niTypes {

// The key value used by pictures made from icons: red 1, green 2, blue 3 is transparent.
constexpr unsigned niIconKeyColour = 0x030201;

// Turns a 3-channel image into a tightly packed 4-channel one whose alpha is 0 where a
// pixel's bytes, read as byte0 + byte1 * 256 + byte2 * 65536, equal key, and 255
// elsewhere. Returns false and changes nothing for any other channel count.
bool niKeyColourToAlpha(niImage<unsigned char>& image, unsigned key);

} // namespace niTypes
