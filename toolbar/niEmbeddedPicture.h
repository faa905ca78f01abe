#pragma once

#include "image/niImage.h"

namespace niControls {

// Decodes the built-in PNG picture of that name (resources/art) into picture, in
// blue-green-red(-alpha) order; false, picture unchanged, when there is none or it is damaged.
bool niEmbeddedPicture(const char* name, niTypes::niImage<unsigned char>& picture);

} // namespace niControls
