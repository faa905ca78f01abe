#include "Viewer3d/Utils/DebugReport.h"

#include "platform/sys/ProcessDeadline.h"
#include "platform/wx/ConfigFolders.h"
#include "platform/wx/ProcessStart.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <sys/stat.h>

namespace Zantor::Viewer3d::Utils {

namespace {

const char* const legalNotice = "Copyright (C) Zantor Group. All rights reserved.";
const char* const crashToolName = "Quillet";
// A report that takes longer is stuck (a lock held by the faulting code): the process
// then ends rather than hang.
const unsigned reportSeconds = 60;

// The program's own libraries, each at this build's number.
const char* const modules[] = {"platform", "geometry", "image",   "formats",
                               "view",     "tools",    "toolbar", "Viewer3d"};

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// The folder with its parents; the folder itself private to the user whatever it was.
bool makePrivateFolder(const wxString& folder)
{
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        return false;
    return chmod(folder.fn_str(), 0700) == 0;
}

} // namespace

DebugReport::DebugReport(const wxString& productTitle, const wxString& destinationFolder)
    : m_productTitle(productTitle), m_destinationFolder(destinationFolder)
{
}

void DebugReport::Report(Context context, const wxString& productTitle, const ReportLocale& locale) noexcept
{
    try {
        Platform::endProcessAfter(reportSeconds);
        wxLogNull quiet;
        DebugReport report(productTitle, crashReportFolder());
        if (!report.IsOk())
            return;
        report.AddAll(context);
        const std::optional<Platform::GLDriverStrings> gl = Platform::currentGLDriverStrings();
        const std::string info = infoText(productTitle, locale, collectSystemFacts(gl), gl);
        report.AddText("info.txt", wxString::FromUTF8(info), _("Version info"));
        const wxString archive = report.writeArchive(wxDateTime::Now());
        if (!archive.empty())
            report.startCrashTool(archive, locale.languageNumber);
    } catch (...) {
        // A report that cannot be made must not hide the fault being handled.
    }
}

wxString DebugReport::crashReportFolder()
{
    return Platform::userStateFolder() + "/Zantor/Orvane/Quillets";
}

wxString DebugReport::archiveName(const wxDateTime& when)
{
    return "quillet_" + when.Format("%Y-%m-%d") +
           wxString::Format("_%d-%d-%d.zip", when.GetHour(), when.GetMinute(), when.GetSecond());
}

std::string DebugReport::infoText(const wxString& productTitle, const ReportLocale& locale,
                                  const SystemFacts& facts,
                                  const std::optional<Platform::GLDriverStrings>& gl)
{
    std::string text = "Zantor Rozodalogy " + utf8(productTitle) + "\n" + legalNotice + "\n\n";
    text += std::string(42, '-') + "\n";
    text += "Modules:\n";
    for (const char* module : modules)
        text += std::string("\t") + module + ": " + std::to_string(ORVANE_BUILD_NUMBER) + "\n";
    text += "\n\n           System info \n";
    text += "\nLocale \n";
    text += "OS " + utf8(locale.systemLocaleName) + ", scanner user interface language " +
            utf8(locale.languageName) + "\n";
    text += systemInfoText(facts);
    if (gl)
        text += "\n\n      Open GL Info\n" + openGLText(*gl);
    return text;
}

wxString DebugReport::writeArchive(const wxDateTime& when)
{
    if (makePrivateFolder(m_destinationFolder)) {
        SetCompressedFileDirectory(m_destinationFolder);
        SetCompressedFileBaseName(wxFileName(archiveName(when)).GetName());
    }
    if (!Process())
        return {};
    return GetCompressedFileName();
}

void DebugReport::startCrashTool(const wxString& archive, const wxString& languageNumber) const
{
    const wxString tool =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/" + crashToolName;
    if (!wxFileName::IsFileExecutable(tool))
        return;
    wxArrayString arguments;
    arguments.Add(m_productTitle);
    arguments.Add(archive);
    arguments.Add(languageNumber);
    Platform::startProgram(tool, arguments);
}

} // namespace Zantor::Viewer3d::Utils
