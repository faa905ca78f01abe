#pragma once

// The real program, or a helper program, started as a separate process on the test's X display,
// and the window system's view of its windows.

#include "tests/Viewer3d/RuntimeFolder.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/Polling.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace OrvaneTests {

inline std::string commandOutput(const std::string& command)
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
inline std::vector<std::string> windowsOf(pid_t pid, const std::string& name)
{
    std::vector<std::string> ids;
    std::istringstream lines(commandOutput("xdotool search --all --pid " + std::to_string(pid) +
                                           " --name '^" + name + "$' 2>/dev/null"));
    for (std::string id; std::getline(lines, id);)
        ids.push_back(id);
    return ids;
}

// The same, waiting a while for the first to appear.
inline std::vector<std::string> awaitWindows(pid_t pid, const std::string& name)
{
    std::vector<std::string> ids;
    pollUntil(
        [&] {
            ids = windowsOf(pid, name);
            return !ids.empty();
        },
        std::chrono::seconds(30));
    return ids;
}

class Program
{
  public:
    // The built viewer with these arguments.
    explicit Program(const std::vector<std::string>& arguments)
        : Program(runtimeFolder() + "/Orvane", arguments)
    {
    }

    Program(std::string path, const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv{path.data()};
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
    }

    ~Program() { stop(); }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Ends the program, by default the hard way, as a crash would.
    void stop(int signal = SIGKILL)
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, signal);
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
        int status = 0;
        if (m_pid <= 0 || !pollUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; },
                                     std::chrono::milliseconds(ms), std::chrono::milliseconds(50)))
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t m_pid = -1;
};

// A box 200 units across, written as ASCII STL.
inline std::string boxFile(const std::filesystem::path& folder)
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
inline bool awaitListening(const std::filesystem::path& socket)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    return pollUntil(
        [&address] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            return answered;
        },
        std::chrono::seconds(10));
}

} // namespace OrvaneTests
