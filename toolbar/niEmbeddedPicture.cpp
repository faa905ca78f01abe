/*
 * Looks up the named embedded bytes and decodes them as PNG from a string stream into a temporary.
 * The result is moved into picture only on success, so any failure leaves it unchanged.
 */
#include "toolbar/niEmbeddedPicture.h"

#include "image/niPNGFile.h"
#include "resources/EmbeddedArt.h"

#include <sstream>
#include <string>

namespace niControls {

bool niEmbeddedPicture(const char* name, niTypes::niImage<unsigned char>& picture)
{
    const Zantor::Resources::EmbeddedArt* art = Zantor::Resources::findEmbeddedArt(name);
    if (!art)
        return false;
    std::istringstream stream(std::string(reinterpret_cast<const char*>(art->bytes), art->size));
    niTypes::niImage<unsigned char> decoded;
    if (!niTypes::loadPNG(decoded, stream))
        return false;
    picture = std::move(decoded);
    return true;
}

} // namespace niControls
