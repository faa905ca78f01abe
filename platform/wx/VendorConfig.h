#pragma once

#include <wx/fileconf.h>

namespace Zantor::Platform {

namespace Detail {

// The two files of one program's settings, checked before anything reads them.
struct VendorFiles
{
    VendorFiles(const wxString& appName, const wxString& vendorName);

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
// A file that cannot be read or is damaged is skipped (its values read as missing)
// and loadProblem() tells why, so the caller can report it; the next save replaces
// a damaged user file.
class VendorConfig : private Detail::VendorFiles, public wxFileConfig
{
  public:
    VendorConfig(const wxString& appName, const wxString& vendorName);

    // Why stored values were skipped; empty when every file could be read.
    wxString loadProblem() const;

    // Writes the user's file in one step (see replaceFileContents). Throws
    // std::runtime_error with the reason; the previous file then stays as it was.
    void save();

    const wxString& userFilePath() const { return userFile; }
};

} // namespace Zantor::Platform
