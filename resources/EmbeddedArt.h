#pragma once

#include <cstddef>

namespace Zantor::Resources {

// A picture built into the program: the bytes of a PNG file.
struct EmbeddedArt
{
    const char* name; // the file name without ".png"
    const unsigned char* bytes;
    std::size_t size;
};

// The picture of that name from resources/art; nullptr when there is none.
const EmbeddedArt* findEmbeddedArt(const char* name);

} // namespace Zantor::Resources
