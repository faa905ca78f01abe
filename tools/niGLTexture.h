#pragma once

#include "image/niImage.h"

namespace niControls {

// Uploads image into the GL texture name, creating the texture (linear filtering, RGBA8) when
// name is 0 and replacing its pixels when it exists; a texture of another size is redefined.
// Images of 1 to 4 channels are luminance, luminance-alpha, blue-green-red and
// blue-green-red-alpha. Needs a current GL context. An empty image, or one of another channel
// count, leaves name as it is.
void uploadTexture(unsigned int& name, const niTypes::niImage<unsigned char>& image);

// Deletes the texture name (when not 0) and sets it to 0.
void deleteTexture(unsigned int& name);

} // namespace niControls
