/*
 * Looks up built-in art by name and decodes its bytes as PNG from memory into a bitmap.
 */
#include "Viewer3d/Gui/EmbeddedBitmap.h"

#include "resources/EmbeddedArt.h"

#include <wx/image.h>
#include <wx/mstream.h>

namespace Zantor::Viewer3d::Gui {

wxBitmap embeddedBitmap(const char* name)
{
    const Resources::EmbeddedArt* art = Resources::findEmbeddedArt(name);
    // An unknown name returns the null bitmap without any decoding.
    if (!art)
        return wxNullBitmap;
    wxMemoryInputStream stream(art->bytes, art->size);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG))
        return wxNullBitmap;
    return wxBitmap(image);
}

} // namespace Zantor::Viewer3d::Gui
