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
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

    // The exit status once the program has ended by itself within about ms milliseconds; -1 when
    // it still runs or was killed.
    int awaitExit(int ms)
    {
        for (int waited = 0; m_pid > 0 && waited <= ms; waited += 50) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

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
    // Two copies side by side, as when the user chose so.
    storeSettings("[Settings]\nOpenFileInExistInstance=0\n");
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

// A digest of the window's pixels as the X server has them.
std::string windowPixels(const std::string& window)
{
    return commandOutput("import -window " + window + " -depth 8 rgb:- 2>/dev/null | md5sum");
}

// A box 200 units across, written as ASCII STL.
std::string boxFile(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "handed over.stl";
    std::string text = "solid box\n";
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& face : faces) {
        text += "facet normal 0 0 0\nouter loop\n";
        for (int corner : face)
            text += "vertex " + std::to_string(corner & 1 ? 100 : -100) + " " +
                    std::to_string(corner & 2 ? 100 : -100) + " " + std::to_string(corner & 4 ? 100 : -100) +
                    "\n";
        text += "endloop\nendfacet\n";
    }
    ConfigSandbox::writeFile(path, text + "endsolid box\n");
    return path.string();
}

// Whether a program answers on the socket within some seconds.
bool awaitListening(const std::filesystem::path& socket)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    for (int i = 0; i < 100; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (answered)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST_F(OrvaneProgramTest, ASecondStartHandsItsFilesToTheRunningWindowAndEnds)
{
    Program first({});
    const auto windows = awaitWindows(first.pid(), "Orvane beta for Windows");
    ASSERT_EQ(windows.size(), 1u);
    const std::filesystem::path socket = sandbox.root() / "run/Orvane-instance";
    ASSERT_TRUE(awaitListening(socket));
    struct stat info = {};
    ASSERT_EQ(lstat(socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string before = windowPixels(windows[0]);

    Program second({boxFile(sandbox.root())});
    EXPECT_EQ(second.awaitExit(20000), 0);
    EXPECT_TRUE(first.running());
    bool changed = false;
    for (int i = 0; i < 100 && !changed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string now = windowPixels(windows[0]);
        changed = !now.empty() && now.size() == before.size() && now != before;
    }
    EXPECT_TRUE(changed);
}

TEST_F(OrvaneProgramTest, ASocketLeftByACrashIsReplaced)
{
    const std::filesystem::path socket = sandbox.root() / "run/Orvane-instance";
    {
        // Bound and never listened on: what a killed copy leaves behind.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    Program first({});
    ASSERT_EQ(awaitWindows(first.pid(), "Orvane beta for Windows").size(), 1u);
    ASSERT_TRUE(awaitListening(socket));
    Program second({});
    EXPECT_EQ(second.awaitExit(20000), 0);
    EXPECT_TRUE(first.running());
}

} // namespace
