/*
 * Sizes the font by pixel height with width 0, falling back to the swiss family when the face is
 * not installed.
 */
#include "toolbar/niFont.h"

#include <wx/fontenum.h>

namespace niControls {

wxFont niMakeFont(const wxString& faceName, int pixelHeight)
{
    wxFontInfo info(wxSize(0, pixelHeight));
    if (wxFontEnumerator::IsValidFacename(faceName))
        return wxFont(info.FaceName(faceName));
    return wxFont(info.Family(wxFONTFAMILY_SWISS));
}

} // namespace niControls
