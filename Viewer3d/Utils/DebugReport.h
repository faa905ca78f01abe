#pragma once

#include "Viewer3d/Utils/SystemInfoText.h"

#include <wx/datetime.h>
#include <wx/debugrpt.h>

#include <optional>
#include <string>

namespace Zantor::Viewer3d::Utils {

// What the application knows of its language, for the report's "Locale" lines and the
// crash tool.
struct ReportLocale
{
    wxString systemLocaleName; // the process's C library locale
    wxString languageName;     // the toolkit locale's canonical name
    wxString languageNumber;   // the "Locale" setting as decimal text
};

// What the crashed process hands to the report run of the program: the fault and the two
// files it prepared (the raw stack written in the signal handler, "info.txt" written at
// start-up), open in the report run as inherited descriptors.
struct CrashRecord
{
    long processId = 0;
    int signal = 0;
    int stackFd = -1;
    int infoFd = -1;
    wxString productTitle;
    wxString languageNumber;
};

// The crash report: the context file with the stack trace of the fault and the program's
// own "info.txt", compressed into a ZIP archive in the user's crash-report folder and
// handed to the crash tool `Quillet` beside the program. It is made by a separate run of
// the program (CrashHandler), never inside the faulting process.
class DebugReport : public wxDebugReportCompress
{
  public:
    DebugReport(const wxString& productTitle, const wxString& destinationFolder);

    // Writes the archive of a crash and starts the crash tool; the exit code of the report
    // run (0 when the archive was written).
    static int writeFor(const CrashRecord& record);

    // "$XDG_STATE_HOME/Zantor/Orvane/Quillets" (default below ~/.local/state).
    static wxString crashReportFolder();

    // "quillet_2024-03-05_9-7-3.zip" for 5 March 2024, 09:07:03 local time.
    static wxString archiveName(const wxDateTime& when);

    // The text of "info.txt": header, modules, locale, system facts and, when a GL
    // context was current, its driver strings.
    static std::string infoText(const wxString& productTitle, const ReportLocale& locale,
                                const SystemFacts& facts, const std::optional<Platform::GLDriverStrings>& gl);

    // The context file: the signal and the frames of a stack as backtrace_symbols_fd
    // writes them ("module(function+offset) [address]", one a line).
    static std::string contextXml(long processId, int signal, const std::string& rawStack);

    // Writes the archive into the destination folder (created private, with its parents)
    // under a temporary name, then renames it to its final name, so that the folder never
    // holds a partial archive. The archive's full name, empty when none was written; there
    // is no other folder to fall back to.
    wxString writeArchive(const wxDateTime& when);

    // Starts the crash tool beside the program with the product title, the archive
    // and the language number, without waiting; nothing when the tool is missing.
    void startCrashTool(const wxString& archive, const wxString& languageNumber) const;

    // The context file is named after the program whatever the application calls itself.
    wxString GetReportName() const override { return "Orvane"; }

  private:
    wxString m_productTitle;
    wxString m_destinationFolder;
};

} // namespace Zantor::Viewer3d::Utils
