#pragma once

#include <wx/string.h>

#include <string>

namespace Zantor::Platform {

// Replaces the contents of a file as one step: the bytes go to a temporary file in
// the same folder, are forced to the disk and then renamed over the old file. A
// crash or a full disk at any moment leaves either the old or the new contents,
// never a mixture. Missing folders are created. Throws std::runtime_error with the
// reason on failure; the old file is then untouched.
void replaceFileContents(const wxString& path, const std::string& bytes);

} // namespace Zantor::Platform
