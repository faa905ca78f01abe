/*
 * Builds the crash report in the program's separate report run. writeFor reads the raw stack and
 * the prepared "info.txt" text from descriptors the crashed process left open, and turns the stack
 * into the context XML. It adds both texts to a wxDebugReportCompress archive, which is written
 * under a hidden temporary name and then renamed into the private crash-report folder. Last it
 * spawns the crash tool beside the executable and returns without waiting. infoText and contextXml
 * are pure text builders that get everything as arguments. writeArchive must come after the texts
 * are added, because Process compresses whatever the report holds at that moment.
 */
#include "Viewer3d/Utils/DebugReport.h"

#include "platform/wx/ConfigFolders.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// posix_spawn needs the environment block explicitly; passing this one gives the crash tool the
// report run's environment.
extern char** environ;

namespace Zantor::Viewer3d::Utils {

namespace {

const char* const legalNotice = "Copyright (C) Zantor Group. All rights reserved.";
const char* const crashToolName = "Quillet";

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
    // Mkdir with wxPATH_MKDIR_FULL creates missing parents; chmod then runs on an existing folder
    // too, so an older, more open folder is narrowed to 0700.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        return false;
    return chmod(folder.fn_str(), 0700) == 0;
}

// The whole content of a descriptor, read from its start.
std::string readAll(int fd)
{
    std::string content;
    char buffer[65536];
    for (;;) {
        // pread at the offset already read ignores the descriptor's file position, so the file is
        // read from its start wherever the writer left the position; a count of 0 (end) or -1
        // (error) ends the loop with what was read so far.
        const ssize_t count = pread(fd, buffer, sizeof buffer, static_cast<off_t>(content.size()));
        if (count <= 0)
            return content;
        content.append(buffer, static_cast<size_t>(count));
    }
}

std::string xmlEscaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string demangled(const std::string& name)
{
    int status = -1;
    // __cxa_demangle allocates with malloc, hence std::free; a status other than 0 (for example a
    // C name or an empty string) keeps the name as it came.
    const std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : name;
}

// One frame line of backtrace_symbols_fd as XML attributes.
std::string frameAttributes(const std::string& line)
{
    // For "libview.so(_ZN4view4drawEv+0x1a) [0x55d0]" this yields module "libview.so", function
    // "view::draw()", offset "0x1a" and address "0x55d0". Without '(' the module and function stay
    // empty, and ')' is searched only after '('.
    const size_t open = line.find('(');
    const size_t close = line.find(')', open == std::string::npos ? 0 : open);
    const size_t addressOpen = line.rfind('[');
    const size_t addressClose = line.rfind(']');
    std::string module = open == std::string::npos ? std::string() : line.substr(0, open);
    std::string function;
    std::string offset;
    if (open != std::string::npos && close != std::string::npos) {
        const std::string inside = line.substr(open + 1, close - open - 1);
        const size_t plus = inside.rfind('+');
        // Without a '+', substr(0, npos) takes the whole text in the parentheses as the function
        // and the offset stays empty.
        function = demangled(inside.substr(0, plus));
        if (plus != std::string::npos)
            offset = inside.substr(plus + 1);
    }
    std::string address;
    // The order check keeps substr from getting a length that wraps around when ']' comes before
    // '['.
    if (addressOpen != std::string::npos && addressClose != std::string::npos && addressClose > addressOpen)
        address = line.substr(addressOpen + 1, addressClose - addressOpen - 1);
    return " module=\"" + xmlEscaped(module) + "\" function=\"" + xmlEscaped(function) + "\" offset=\"" +
           xmlEscaped(offset) + "\" address=\"" + xmlEscaped(address) + "\"";
}

} // namespace

DebugReport::DebugReport(const wxString& productTitle, const wxString& destinationFolder)
    : m_productTitle(productTitle), m_destinationFolder(destinationFolder)
{
}

int DebugReport::writeFor(const CrashRecord& record)
{
    // wxLogNull silences wx log messages for this scope, since the report run shows no window in
    // which they could appear.
    wxLogNull quiet;
    DebugReport report(record.productTitle, crashReportFolder());
    // IsOk fails when wxDebugReport could not create its working directory; exit code 1 then tells
    // the caller nothing was written.
    if (!report.IsOk())
        return 1;
    // The context file is named by the overridden GetReportName, so it is "Orvane.xml".
    report.AddText(report.GetReportName() + ".xml",
                   wxString::FromUTF8(contextXml(record.processId, record.signal, readAll(record.stackFd))),
                   _("Process context description"));
    report.AddText("info.txt", wxString::FromUTF8(readAll(record.infoFd)), _("Version info"));
    const wxString archive = report.writeArchive(wxDateTime::Now());
    if (archive.empty())
        return 1;
    // The tool is only started when the archive exists; whether the tool runs has no effect on the
    // exit code.
    report.startCrashTool(archive, record.languageNumber);
    return 0;
}

wxString DebugReport::crashReportFolder()
{
    return Platform::userStateFolder() + "/Zantor/Orvane/Quillets";
}

wxString DebugReport::archiveName(const wxDateTime& when)
{
    // The date comes from strftime-style "%Y-%m-%d" and is zero-padded, while hour, minute and
    // second are printed with plain %d and are not padded.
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
    // Without GL strings the "Open GL Info" heading is left out entirely.
    if (gl)
        text += "\n\n      Open GL Info\n" + openGLText(*gl);
    return text;
}

std::string DebugReport::contextXml(long processId, int signal, const std::string& rawStack)
{
    // sigabbrev_np gives the name without its "SIG" prefix (for signal 11, "SEGV", printed as
    // "SIGSEGV") and null for an unknown number, printed as "SIG?".
    const char* name = sigabbrev_np(signal);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report version=\"1.0\" kind=\"exception\">\n";
    xml += "  <exception process=\"" + std::to_string(processId) + "\" signal=\"" + std::to_string(signal) +
           "\" name=\"SIG" + (name ? name : "?") + "\"/>\n";
    xml += "  <stack>\n";
    std::istringstream lines(rawStack);
    std::string line;
    // level counts only non-empty lines, so frames are numbered from 0 without gaps.
    for (int level = 0; std::getline(lines, line);) {
        if (line.empty())
            continue;
        xml += "    <frame level=\"" + std::to_string(level++) + "\"" + frameAttributes(line) + "/>\n";
    }
    xml += "  </stack>\n</report>\n";
    return xml;
}

wxString DebugReport::writeArchive(const wxDateTime& when)
{
    if (!makePrivateFolder(m_destinationFolder))
        return {};
    // The final name is used only after the rename; until then the archive has the name built on
    // the next lines.
    const wxString finalName = m_destinationFolder + "/" + archiveName(when);
    SetCompressedFileDirectory(m_destinationFolder);
    // The leading dot hides the temporary archive, and ".partial" marks it, until it is complete.
    SetCompressedFileBaseName("." + wxFileName(finalName).GetName() + ".partial");
    const bool written = Process();
    // The partial file is read back from the report rather than rebuilt, so it matches the name
    // Process used.
    const wxString partial = GetCompressedFileName();
    // The rename stays inside one folder, so the archive shows up complete under its final name or
    // not at all. On any failure the partial file is removed and the empty result stops writeFor.
    if (!written || !wxRenameFile(partial, finalName)) {
        wxRemoveFile(partial);
        return {};
    }
    return finalName;
}

void DebugReport::startCrashTool(const wxString& archive, const wxString& languageNumber) const
{
    const std::string tool =
        utf8(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/" + crashToolName);
    // access with X_OK checks that the tool exists and may be executed; when it cannot, the report
    // is kept without a tool being started.
    if (access(tool.c_str(), X_OK) != 0)
        return;
    // The report run has no event loop, so the tool is started directly and left to run.
    std::string arguments[] = {tool, utf8(m_productTitle), utf8(archive), utf8(languageNumber)};
    // posix_spawn takes non-const char pointers into the strings; the array must outlive the call,
    // and the null entry ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The child is not waited for; its pid and the call's result are not used.
    posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ);
}

} // namespace Zantor::Viewer3d::Utils
