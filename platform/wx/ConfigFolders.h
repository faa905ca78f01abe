#pragma once

#include <wx/string.h>

namespace Zantor::Platform {

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when unset.
wxString userConfigFolder();

// The user's state folder (logs, crash reports): $XDG_STATE_HOME, or ~/.local/state
// when unset.
wxString userStateFolder();

// The first machine-wide configuration folder (from $XDG_CONFIG_DIRS, or /etc/xdg
// when unset) holding a file of the given relative name; that file's full name, or
// an empty text when no folder has it.
wxString findMachineConfigFile(const wxString& relativeName);

} // namespace Zantor::Platform
