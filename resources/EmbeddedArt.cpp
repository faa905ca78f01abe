#include "resources/EmbeddedArt.h"

#include <cstring>

namespace Zantor::Resources {

// Generated at build time from the files in resources/art.
extern const EmbeddedArt embeddedArt[];
extern const std::size_t embeddedArtCount;

const EmbeddedArt* findEmbeddedArt(const char* name)
{
    for (std::size_t i = 0; i < embeddedArtCount; ++i) {
        if (std::strcmp(embeddedArt[i].name, name) == 0)
            return &embeddedArt[i];
    }
    return nullptr;
}

} // namespace Zantor::Resources
