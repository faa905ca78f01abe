/*
 * Translates the surface readers' and writers' English texts at display time. The readers produce
 * fixed English strings, and this file looks them up in the translation catalogue. The array only
 * marks those strings for catalogue extraction, while the two functions translate a warning's
 * format and its reason and put them together.
 */
#include "Viewer3d/Utils/SurfaceFileTexts.h"

#include "formats/niLoadWarnings.h"

#include <wx/intl.h>

namespace Zantor::Viewer3d::Utils {

namespace {

// The texts of the display-free readers and writers that the viewer translates. They must stay
// equal to the texts there (formats/niLoadWarnings.cpp, the readers and niSurfaceFiles.cpp).
[[maybe_unused]] const char* const kCatalogueTexts[] = {
    wxTRANSLATE("Texture '%s' of '%s' could not be read: %s"),
    wxTRANSLATE("Element '%s' of '%s' was skipped: %s"),
    wxTRANSLATE("Geometry '%s' of '%s' was skipped: %s"),
    wxTRANSLATE("Faces of '%s' in '%s' were skipped: %s"),
    wxTRANSLATE("the file does not exist"),
    wxTRANSLATE("the image cannot be decoded"),
    wxTRANSLATE("no image file beside the surface file"),
    wxTRANSLATE("the material file cannot be opened"),
    wxTRANSLATE("this kind of element is not read"),
    wxTRANSLATE("a face has fewer than three corners"),
    wxTRANSLATE("only IndexedFaceSet geometry is read"),
    wxTRANSLATE("the surface has points only and no triangles; save it as PLY to keep the points"),
};

} // namespace

wxString surfaceFileReason(const std::string& reason)
{
    // wxGetTranslation returns the text unchanged when the catalogue has no entry, so an unlisted
    // reason shows in English.
    return wxGetTranslation(wxString::FromUTF8(reason));
}

wxString loadWarningMessage(const niTypes::niLoadWarning& warning, const wxString& fileName)
{
    // The translated format is filled in as subject, file name, reason, the order of the three %s
    // in every warning format above. The reason is translated separately because it is a catalogue
    // entry of its own.
    return wxString::Format(wxGetTranslation(wxString::FromUTF8(niTypes::loadWarningFormat(warning.kind))),
                            wxString::FromUTF8(warning.subject), fileName, surfaceFileReason(warning.detail));
}

} // namespace Zantor::Viewer3d::Utils
