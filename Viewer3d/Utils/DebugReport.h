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

// The crash report: the toolkit's compressed debug report (the context file with the
// stack trace) with the program's own "info.txt", written as a ZIP archive into the
// user's crash-report folder and handed to the crash tool `Quillet` beside the program.
class DebugReport : public wxDebugReportCompress
{
  public:
    DebugReport(const wxString& productTitle, const wxString& destinationFolder);

    // Reports the fault (or, with the current context, the unhandled exception) being
    // handled. Every step is best effort: nothing is thrown and nothing is shown.
    static void Report(Context context, const wxString& productTitle, const ReportLocale& locale) noexcept;

    // "$XDG_STATE_HOME/Zantor/Orvane/Quillets" (default below ~/.local/state).
    static wxString crashReportFolder();

    // "quillet_2024-03-05_9-7-3.zip" for 5 March 2024, 09:07:03 local time.
    static wxString archiveName(const wxDateTime& when);

    // The text of "info.txt": header, modules, locale, system facts and, when a GL
    // context was current, its driver strings.
    static std::string infoText(const wxString& productTitle, const ReportLocale& locale,
                                const SystemFacts& facts, const std::optional<Platform::GLDriverStrings>& gl);

    // Writes the archive: straight into the destination folder (created private, with
    // its parents), or into the temporary folder when that folder cannot be made.
    // The archive's full name, empty when none was written.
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
