/*
 * Builds a wxFileConfig on two checked settings files. VendorFiles is constructed first, since
 * bases are built in declaration order: it works out the user and machine-wide paths and records
 * why each one is unusable. The wxFileConfig base is then made from the usable paths only. Saving
 * formats the whole config in memory and writes it in one step.
 */
#include "platform/wx/VendorConfig.h"

#include "platform/fs/AtomicFile.h"

#include "platform/wx/ConfigFolders.h"
#include "platform/wx/IniFileCheck.h"

#include <wx/mstream.h>

#include <stdexcept>
#include <string>

namespace Zantor::Platform {

namespace Detail {

VendorFiles::VendorFiles(const wxString& appName, const wxString& vendorName, bool withMachineFile)
{
    const wxString relativeName = vendorName + "/" + appName + ".conf";
    userFile = userConfigFolder() + "/" + relativeName;
    if (withMachineFile)
        machineFile = findMachineConfigFile(relativeName);
    userProblem = iniFileProblem(userFile);
    if (!machineFile.empty())
        machineProblem = iniFileProblem(machineFile);
}

} // namespace Detail

namespace {

// The toolkit reads every file it is given, so a skipped file is not named at all.
wxString readableFile(const wxString& path, const wxString& problem)
{
    return problem.empty() ? path : wxString();
}

} // namespace

// Both names are absolute already, hence wxCONFIG_USE_RELATIVE_PATH.
VendorConfig::VendorConfig(const wxString& appName, const wxString& vendorName, Scope scope)
    : Detail::VendorFiles(appName, vendorName, scope == Scope::UserAndMachine),
      wxFileConfig(appName, vendorName, readableFile(userFile, userProblem),
                   readableFile(machineFile, machineProblem), wxCONFIG_USE_RELATIVE_PATH, wxConvUTF8)
{
    // Changes reach disk only through save(); otherwise wxFileConfig would write the user file
    // itself when it is destroyed.
    DisableAutoSave();
    // Values that contain things like $HOME are returned exactly as stored, not expanded.
    SetExpandEnvVars(false);
}

wxString VendorConfig::loadProblem() const
{
    if (userProblem.empty())
        return machineProblem;
    if (machineProblem.empty())
        return userProblem;
    // Both problems are kept, joined as "user reason; machine reason".
    return userProblem + "; " + machineProblem;
}

void VendorConfig::save()
{
    wxMemoryOutputStream stream;
    // This fails before the target file is touched, so the old file stays as it was.
    if (!Save(stream, wxConvUTF8))
        throw std::runtime_error("cannot format the settings of " + std::string(userFile.utf8_str()));
    std::string bytes(stream.GetLength(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    replaceFileContents(std::string(userFile.utf8_str()), bytes);
}

} // namespace Zantor::Platform
