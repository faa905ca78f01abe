#pragma once

#include <wx/font.h>

namespace niControls {

// A font of the given face and pixel height in the default family, normal style and
// weight. A face the system does not have gives the toolkit's nearest sans-serif face.
wxFont niMakeFont(const wxString& faceName, int pixelHeight);

} // namespace niControls
