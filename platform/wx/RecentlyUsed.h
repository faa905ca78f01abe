#pragma once

#include <wx/string.h>

namespace Zantor::Platform {

// Tells the desktop's list of recently used files (recently-used.xbel in the user's data folder,
// kept by GTK's recent-files manager) that this program opened or saved the file, so that file
// managers and other programs list it too. GTK writes the list a moment later, from the event
// loop. False when the file has no address or GTK refused it.
bool addToRecentlyUsed(const wxString& path, const wxString& programName, const wxString& programPath);

} // namespace Zantor::Platform
