// The crash report: its archive name and "info.txt", and a real fault of a viewer
// that writes its report into a private home and hands it to a stand-in crash tool.

#include "Viewer3d/Utils/DebugReport.h"
#include "tests/Viewer3d/RuntimeFolder.h"
#include "tests/platform/ArgumentRecorder.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <chrono>
#include <csignal>
#include <map>
#include <regex>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using OrvaneTests::ConfigSandbox;
using Zantor::Viewer3d::Utils::DebugReport;
namespace fs = std::filesystem;

namespace {

TEST(DebugReportTest, ArchiveNameHasTheDateAndAnUnpaddedTime)
{
    const struct
    {
        wxDateTime when;
        const char* name;
    } cases[] = {
        {wxDateTime(5, wxDateTime::Mar, 2024, 9, 7, 3), "quillet_2024-03-05_9-7-3.zip"},
        {wxDateTime(31, wxDateTime::Dec, 2025, 23, 59, 58), "quillet_2025-12-31_23-59-58.zip"},
        {wxDateTime(1, wxDateTime::Jan, 2026, 0, 0, 0), "quillet_2026-01-01_0-0-0.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugReport::archiveName(c.when), c.name);
}

TEST(DebugReportTest, CrashReportFolderIsBelowTheUserStateFolder)
{
    ConfigSandbox sandbox;
    const std::string home = (sandbox.root() / "home").string();
    const struct
    {
        const char* stateHome; // null: unset
        std::string folder;
    } cases[] = {
        {"/var/state", "/var/state/Zantor/Orvane/Quillets"},
        {nullptr, home + "/.local/state/Zantor/Orvane/Quillets"},
        {"relative/state", home + "/.local/state/Zantor/Orvane/Quillets"},
    };
    for (const auto& c : cases) {
        if (c.stateHome)
            setenv("XDG_STATE_HOME", c.stateHome, 1);
        else
            unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(DebugReport::crashReportFolder(), c.folder);
    }
    unsetenv("XDG_STATE_HOME");
}

TEST(DebugReportTest, InfoTextHasItsSectionsInOrderAndOpenGLOnlyWithAContext)
{
    const Zantor::Viewer3d::Utils::ReportLocale locale{"ru_RU.UTF-8", "ru_RU", "156"};
    Zantor::Viewer3d::Utils::SystemFacts facts;
    facts.processor.architecture = Zantor::Platform::ProcessorArchitecture::Amd64;
    Zantor::Platform::GLDriverStrings gl;
    gl.version = "4.5 (Compatibility Profile) Mesa";
    gl.shadingLanguageVersion = "4.50";

    const std::string withoutGL =
        DebugReport::infoText("Orvane beta for Windows", locale, facts, std::nullopt);
    const std::string withGL = DebugReport::infoText("Orvane beta for Windows", locale, facts, gl);

    const char* const inOrder[] = {
        "Zantor Rozodalogy Orvane beta for Windows\n",
        "\n------------------------------------------\n",
        "Modules:\n\tplatform: ",
        "\n\n           System info \n",
        "\nLocale \nOS ru_RU.UTF-8, scanner user interface language ru_RU\n",
        "AMD 64 bit Processor",
        "\nWMI INFORMATION\nProcessor  -  Win32_Processor",
        "\n\n       System memory status.",
        "\n\nWMI Memory Info\nPhysical Mymory -  Win32_PhysicalMemory",
        "\n\nWMI Video Controller Info\nVideo Controller  -  Win32_VideoController",
        "\n\n      Open GL Info\n\nVersion: 4.5 (Compatibility Profile) Mesa\n\nGLSL version: 4.50\n"};
    EXPECT_EQ(withGL.rfind(inOrder[0], 0), 0u);
    size_t at = 0;
    for (const char* part : inOrder) {
        const size_t found = withGL.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found;
    }
    EXPECT_EQ(withGL.find("Extensions:"), std::string::npos);
    EXPECT_EQ(withoutGL.find("Open GL Info"), std::string::npos);
    EXPECT_EQ(withGL.substr(0, withoutGL.size()), withoutGL);
}

// The entries of a ZIP archive with their contents; empty when it is no archive.
std::map<std::string, std::string> zipEntries(const fs::path& archive)
{
    std::map<std::string, std::string> entries;
    wxFFileInputStream file(archive.string());
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        std::string content;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            content.append(buffer, zip.LastRead());
        entries[std::string(entry->GetName().utf8_str())] = content;
    }
    return entries;
}

struct CrashOutcome
{
    int signal = 0; // the signal that ended the program; 0 when it did not end so
    std::vector<fs::path> reportFiles;
};

// Starts a copy of the crashing viewer in a private home, the stand-in crash tool
// beside it or not, and waits for it to end.
class CrashReportRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setenv("XDG_STATE_HOME", (sandbox.root() / "state").c_str(), 1);
        fs::create_directories(programFolder);
        fs::copy_file(fs::path(OrvaneTests::runtimeFolder()).parent_path() / "tests/crashing_viewer",
                      program());
        // The fault must end in the report, not in a core file.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }

    void TearDown() override { unsetenv("XDG_STATE_HOME"); }

    fs::path program() const { return programFolder / "crashing_viewer"; }
    fs::path reportFolder() const { return sandbox.root() / "state/Zantor/Orvane/Quillets"; }

    CrashOutcome crash(const std::string& argument)
    {
        std::string path = program().string();
        std::string copy = argument;
        std::vector<char*> argv{path.data()};
        if (!copy.empty())
            argv.push_back(copy.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        CrashOutcome outcome;
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return outcome;
        int status = 0;
        for (int i = 0; i < 1200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return outcome;
        }
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(reportFolder(), ignored))
            outcome.reportFiles.push_back(entry.path());
        return outcome;
    }

    // Checks the one archive of a run and returns its name.
    fs::path checkArchive(const CrashOutcome& outcome, bool withGL)
    {
        // The handler ran to its end: the toolkit aborts after it, where a second
        // fault inside it would have ended the program with that fault.
        EXPECT_EQ(outcome.signal, SIGABRT);
        struct stat folder
        {
        };
        EXPECT_EQ(stat(reportFolder().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        if (outcome.reportFiles.size() != 1) {
            ADD_FAILURE() << "report files: " << outcome.reportFiles.size();
            return {};
        }
        const fs::path archive = outcome.reportFiles.front();
        EXPECT_TRUE(std::regex_match(archive.filename().string(),
                                     std::regex(R"(quillet_\d{4}-\d{2}-\d{2}_\d{1,2}-\d{1,2}-\d{1,2}\.zip)")))
            << archive;

        std::map<std::string, std::string> entries = zipEntries(archive);
        EXPECT_NE(entries["Orvane.xml"].find("<stack>"), std::string::npos) << entries["Orvane.xml"];
        const std::string& info = entries["info.txt"];
        EXPECT_EQ(info.rfind("Zantor Rozodalogy Orvane beta for Windows\n", 0), 0u) << info;
        for (const char* section :
             {"\nModules:\n", "\nLocale \nOS ", "System memory status.\nTotal Physical memory"})
            EXPECT_NE(info.find(section), std::string::npos) << section;
        EXPECT_EQ(info.find("\n\n      Open GL Info\n\nVersion: ") != std::string::npos, withGL) << info;
        return archive;
    }

    ConfigSandbox sandbox;
    fs::path programFolder = sandbox.root() / "bin";
};

TEST_F(CrashReportRun, FaultWritesTheArchiveAndStartsTheCrashTool)
{
    for (const bool withGL : {false, true}) {
        SCOPED_TRACE(withGL ? "with a GL context" : "without a GL context");
        const fs::path record = sandbox.root() / ("arguments" + std::to_string(withGL));
        OrvaneTests::ArgumentRecorder tool(programFolder / "Quillet", record);
        std::error_code ignored;
        fs::remove_all(reportFolder(), ignored);

        const fs::path archive = checkArchive(crash(withGL ? "gl" : ""), withGL);
        EXPECT_EQ(tool.awaitRecord(), "Orvane beta for Windows\n" + archive.string() + "\n0\n");
    }
}

TEST_F(CrashReportRun, WithoutTheCrashToolOnlyTheArchiveIsLeft)
{
    checkArchive(crash(""), false);
}

} // namespace
