#pragma once

#include <wx/string.h>

namespace Zantor::Platform {

// The updater program as its own settings name it: the file "Update" in the
// folder "Install_Dir" of vendor "Zantor", application "Update" (the user's value
// first, then the machine-wide one). Empty when the value is missing or empty or
// no such program file exists.
wxString updaterProgram();

} // namespace Zantor::Platform
