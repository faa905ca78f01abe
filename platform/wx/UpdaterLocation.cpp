/*
 * Reads the updater's install folder from its vendor settings and returns the Update program
 * there. The program is returned only when that file exists and is executable; every failure gives
 * an empty string.
 */
#include "platform/wx/UpdaterLocation.h"

#include "platform/wx/VendorConfig.h"

#include <wx/filename.h>

namespace Zantor::Platform {

wxString updaterProgram()
{
    const VendorConfig config("Update", "Zantor");
    wxString folder;
    if (!config.Read("/General/Install_Dir", &folder) || folder.empty())
        return {};
    const wxString program = folder + "/Update";
    if (!wxFileName::FileExists(program) || !wxFileName::IsFileExecutable(program))
        return {};
    return program;
}

} // namespace Zantor::Platform
