#pragma once

#include <wx/string.h>

namespace Zantor::Platform {

// Why a settings file cannot be used: it cannot be read, is not UTF-8 text or has a
// line that is neither blank, a comment, a "[group]" header nor a "key=value"
// entry. Empty when the file is fine or does not exist.
wxString iniFileProblem(const wxString& path);

} // namespace Zantor::Platform
