#pragma once

#include <wx/fileconf.h>

namespace Zantor::Platform {

namespace Detail {

// The two files of one program's settings, checked before anything reads them.
struct VendorFiles
{
    VendorFiles(const wxString& appName, const wxString& vendorName, bool withMachineFile);

    wxString userFile;    // <user config folder>/<vendor>/<app>.conf
    wxString machineFile; // the first machine-wide one that exists, or empty
    wxString userProblem; // why the user's file is skipped, or empty
    wxString machineProblem;
};

} // namespace Detail

// The settings of one program of one vendor, kept as a text file per user with a
// machine-wide file as fall-back: a value missing from the user's file is taken from
// the machine-wide one. Writing goes to the user's file only, and only by save().
//
// Writing a value equal to the machine-wide one leaves the user's file without it,
// so configurations that are to write every value ignore the machine-wide file.
//
// A file that cannot be read or is damaged is skipped (its values read as missing)
// and loadProblem() tells why, so the caller can report it; the next save replaces
// a damaged user file.
class VendorConfig : private Detail::VendorFiles, public wxFileConfig
{
  public:
    enum class Scope
    {
        UserAndMachine,
        UserOnly
    };

    VendorConfig(const wxString& appName, const wxString& vendorName, Scope scope = Scope::UserAndMachine);

    // Why stored values were skipped; empty when every file could be read.
    wxString loadProblem() const;

    // Writes the user's file in one step (see replaceFileContents). Throws
    // std::runtime_error with the reason; the previous file then stays as it was.
    void save();

    const wxString& userFilePath() const { return userFile; }
};

} // namespace Zantor::Platform
