// A real fault of a viewer that writes its crash report into a private home and hands it to a
// stand-in crash tool. The viewer faults on purpose, which a sanitizer would stop first: these
// tests are built in the normal build only.

#include "tests/Viewer3d/RuntimeFolder.h"
#include "tests/platform/ArgumentRecorder.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

using OrvaneTests::ConfigSandbox;
namespace fs = std::filesystem;

namespace {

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

// Whether the process has a handler for signal (its "SigCgt" mask in /proc).
bool catches(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Starts a copy of the crashing viewer in a private home, the stand-in crash tool
// beside it or not, and waits for it to end.
class CrashReportRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setenv("XDG_STATE_HOME", (sandbox.root() / "state").c_str(), 1);
        setenv("TMPDIR", temporaryFolder().c_str(), 1);
        fs::create_directories(programFolder);
        fs::create_directories(temporaryFolder());
        fs::copy_file(fs::path(OrvaneTests::runtimeFolder()).parent_path() / "tests/crashing_viewer",
                      program());
        // The fault must end in the report, not in a core file.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }

    void TearDown() override
    {
        unsetenv("XDG_STATE_HOME");
        unsetenv("TMPDIR");
    }

    fs::path program() const { return programFolder / "crashing_viewer"; }
    fs::path reportFolder() const { return sandbox.root() / "state/Zantor/Orvane/Quillets"; }
    fs::path temporaryFolder() const { return sandbox.root() / "tmp"; }

    // Runs the viewer with the fault named by argument; with sendAbort the test itself sends
    // SIGABRT once the viewer handles fatal signals.
    CrashOutcome crash(const std::string& argument, bool sendAbort = false)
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
        bool sent = false;
        for (int i = 0; i < 1200 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
            if (sendAbort && !sent && catches(pid, SIGSEGV))
                sent = kill(pid, SIGABRT) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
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

    // Checks the one archive of a run ended by signal and returns its name; faultInStack: the
    // faulting thread's stack names the faulting function.
    fs::path checkArchive(const CrashOutcome& outcome, int signal, bool withGL, bool faultInStack)
    {
        // The program ends with the fault's own signal once the report is written.
        EXPECT_EQ(outcome.signal, signal);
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
        const std::string& context = entries["Orvane.xml"];
        EXPECT_NE(context.find("<stack>\n    <frame level=\"0\""), std::string::npos) << context;
        EXPECT_NE(context.find("signal=\"" + std::to_string(signal) + "\""), std::string::npos) << context;
        EXPECT_EQ(context.find("function=\"CrashingViewerFaults::") != std::string::npos, faultInStack)
            << context;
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

TEST_F(CrashReportRun, EveryKindOfFaultWritesTheArchiveAndStartsTheCrashTool)
{
    const struct
    {
        const char* fault;
        bool sendAbort;
        int signal;
        bool withGL;
        // The faulting function is named in the stack (the compiler moves an abort's call
        // into an unnamed cold part; a signal from outside comes during the event loop).
        bool faultInStack;
    } cases[] = {
        {"", false, SIGSEGV, false, true},       {"gl", false, SIGSEGV, true, true},
        {"abort", false, SIGABRT, false, false}, {"wait", true, SIGABRT, false, false},
        {"thread", false, SIGSEGV, false, true}, {"overflow", false, SIGSEGV, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("fault \"") + c.fault + (c.sendAbort ? "\", SIGABRT sent" : "\""));
        const fs::path record = sandbox.root() / (std::string("arguments-") + c.fault);
        OrvaneTests::ArgumentRecorder tool(programFolder / "Quillet", record);
        std::error_code ignored;
        fs::remove_all(reportFolder(), ignored);

        const fs::path archive =
            checkArchive(crash(c.fault, c.sendAbort), c.signal, c.withGL, c.faultInStack);
        EXPECT_EQ(tool.awaitRecord(), "Orvane beta for Windows\n" + archive.string() + "\n0\n");
    }
}

TEST_F(CrashReportRun, WithoutTheCrashToolOnlyTheArchiveIsLeft)
{
    checkArchive(crash(""), SIGSEGV, false, true);
    EXPECT_TRUE(fs::is_empty(temporaryFolder()));
}

// A report folder that cannot be made leaves no report anywhere, least of all in a shared
// temporary folder.
TEST_F(CrashReportRun, UnmakeableReportFolderLeavesNoArchiveElsewhere)
{
    const fs::path blocker = sandbox.root() / "state-is-a-file";
    ConfigSandbox::writeFile(blocker, "");
    setenv("XDG_STATE_HOME", blocker.c_str(), 1);
    const CrashOutcome outcome = crash("");
    EXPECT_EQ(outcome.signal, SIGSEGV);
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(temporaryFolder()))
        left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

} // namespace
