/*
 * Resolves XDG base folders. It gives the user's configuration and state folders from their
 * variables or defaults under the home folder, and it searches the machine-wide configuration
 * folders for a named file.
 */
#include "platform/wx/ConfigFolders.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cstdlib>

namespace Zantor::Platform {

namespace {

// An environment variable's value; empty when unset. The XDG rules ignore
// relative folders, so only absolute ones count.
wxString absoluteFolderFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // Unset, empty and relative values all count as unset.
    if (!value || value[0] != '/')
        return {};
    return wxString::FromUTF8(value);
}

} // namespace

wxString userConfigFolder()
{
    const wxString folder = absoluteFolderFromEnvironment("XDG_CONFIG_HOME");
    if (!folder.empty())
        return folder;
    return wxFileName::GetHomeDir() + "/.config";
}

wxString userStateFolder()
{
    const wxString folder = absoluteFolderFromEnvironment("XDG_STATE_HOME");
    if (!folder.empty())
        return folder;
    return wxFileName::GetHomeDir() + "/.local/state";
}

wxString findMachineConfigFile(const wxString& relativeName)
{
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    // An empty XDG_CONFIG_DIRS counts as unset.
    const wxString folders = value && value[0] ? wxString::FromUTF8(value) : wxString("/etc/xdg");
    // wxTOKEN_STRTOK skips empty parts, so "::/etc/xdg" yields only "/etc/xdg". Relative parts are
    // skipped below.
    wxStringTokenizer tokens(folders, ":", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const wxString folder = tokens.GetNextToken();
        if (!folder.StartsWith("/"))
            continue;
        const wxString candidate = folder + "/" + relativeName;
        // Folders are tried in list order, and the first that has the file wins.
        if (wxFileExists(candidate))
            return candidate;
    }
    return {};
}

} // namespace Zantor::Platform
