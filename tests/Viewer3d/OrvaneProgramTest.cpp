// Starts the real program under the test's X display and looks at its windows the
// way a user would, through the window system.

#include "platform/wx/NamedEvent.h"
#include "tests/Viewer3d/RuntimeFolder.h"
#include "tests/platform/ArgumentRecorder.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using OrvaneTests::ConfigSandbox;

namespace {

std::string commandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    return output;
}

// The ids of one process's windows with exactly that name.
std::vector<std::string> windowsOf(pid_t pid, const std::string& name)
{
    std::vector<std::string> ids;
    std::istringstream lines(commandOutput("xdotool search --all --pid " + std::to_string(pid) +
                                           " --name '^" + name + "$' 2>/dev/null"));
    for (std::string id; std::getline(lines, id);)
        ids.push_back(id);
    return ids;
}

// The same, waiting a while for the first to appear.
std::vector<std::string> awaitWindows(pid_t pid, const std::string& name)
{
    std::vector<std::string> ids = windowsOf(pid, name);
    for (int i = 0; i < 300 && ids.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ids = windowsOf(pid, name);
    }
    return ids;
}

class Program
{
  public:
    explicit Program(const std::vector<std::string>& arguments)
    {
        std::string path = OrvaneTests::runtimeFolder() + "/Orvane";
        std::vector<char*> argv{path.data()};
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
    }

    ~Program() { stop(); }

    // Ends the program the hard way, as a crash would.
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    bool running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

  private:
    pid_t m_pid = -1;
};

class OrvaneProgramTest : public testing::Test
{
  protected:
    void storeSettings(const std::string& text)
    {
        ConfigSandbox::writeFile(sandbox.userFolder() / "Zantor Group/Orvane.conf", text);
    }

    ConfigSandbox sandbox;
};

TEST_F(OrvaneProgramTest, ShowsItsWindowMarksItsInstanceAndStartsTheUpdater)
{
    const OrvaneTests::ArgumentRecorder updater(sandbox.root() / "Update folder/Update",
                                                sandbox.root() / "update-args.txt");
    ConfigSandbox::writeFile(sandbox.userFolder() / "Zantor/Update.conf",
                             "[General]\nInstall_Dir=" + updater.program().parent_path().string() + "\n");

    Program first({"missing.ply", sandbox.root().string()});
    ASSERT_TRUE(first.started());
    const auto windows = awaitWindows(first.pid(), "Orvane beta for Windows");
    ASSERT_EQ(windows.size(), 1u);
    const std::string geometry = commandOutput("xdotool getwindowgeometry " + windows[0]);
    EXPECT_NE(geometry.find("Geometry: 700x600"), std::string::npos) << geometry;
    EXPECT_TRUE(Zantor::Platform::NamedEvent::isSet("Zantor Orvane Unique Event"));

    EXPECT_EQ(updater.awaitRecord(), "-name\nOrvane\n");

    Program second({});
    EXPECT_EQ(awaitWindows(second.pid(), "Orvane beta for Windows").size(), 1u);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(second.running());

    first.stop();
    EXPECT_TRUE(Zantor::Platform::NamedEvent::isSet("Zantor Orvane Unique Event"));
    second.stop();
    EXPECT_FALSE(Zantor::Platform::NamedEvent::isSet("Zantor Orvane Unique Event"));
}

TEST_F(OrvaneProgramTest, UnsupportedLanguageShowsTheErrorInsteadOfTheWindow)
{
    storeSettings("[Settings]\nLocale=2\n");
    Program program({});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(awaitWindows(program.pid(), "Orvane Error").size(), 1u);
    EXPECT_TRUE(windowsOf(program.pid(), "Orvane beta for Windows").empty());
}

} // namespace
