#pragma once

#include <wx/string.h>

#include <string>

namespace niTypes {
struct niLoadWarning;
}

namespace Zantor::Viewer3d::Utils {

// The user's language for what the surface file readers and writers report.

// The warning about the named file (without folder), translated.
wxString loadWarningMessage(const niTypes::niLoadWarning& warning, const wxString& fileName);

// A reason text of the readers and writers, translated when the catalogue has it.
wxString surfaceFileReason(const std::string& reason);

} // namespace Zantor::Viewer3d::Utils
