#pragma once

#include <wx/bitmap.h>

namespace Zantor::Viewer3d::Gui {

// The built-in PNG picture of that name (see resources/art) as a bitmap; the null
// bitmap when there is no such picture or it cannot be decoded.
wxBitmap embeddedBitmap(const char* name);

} // namespace Zantor::Viewer3d::Gui
