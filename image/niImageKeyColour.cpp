/*
 * Copies each 3-byte pixel into a new 4-byte image, setting alpha by comparing the pixel with the
 * key, then moves the result into the caller's image.
 */
#include "image/niImageKeyColour.h"

#include <utility>

namespace niTypes {

bool niKeyColourToAlpha(niImage<unsigned char>& image, unsigned key)
{
    if (image.channels != 3 || image.data == nullptr) {
        return false;
    }
    niImage<unsigned char> withAlpha(image.width, image.height, 4, image.width * 4);
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    const unsigned char* from = image.data;
    unsigned char* to = withAlpha.data;
    for (size_t i = 0; i < pixels; ++i, from += 3, to += 4) {
        // Bytes 1, 2 and 3 give 0x030201, which equals niIconKeyColour.
        const unsigned value = from[0] | (from[1] << 8) | (from[2] << 16);
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = value == key ? 0 : 255;
    }
    image = std::move(withAlpha);
    return true;
}

} // namespace niTypes
