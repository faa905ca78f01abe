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
