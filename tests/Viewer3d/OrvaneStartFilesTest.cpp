#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/Viewer3d/RuntimeFolder.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

using OrvaneTests::ConfigSandbox;
namespace fs = std::filesystem;

namespace {

std::string firstLineOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (fgets(buffer, sizeof buffer, pipe))
            output = buffer;
        pclose(pipe);
    }
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// The real program started with arguments on the test's display; the screen's picture once the
// program has drawn, as raw RGB samples. The display has no window manager: the main window is
// the only one on it.
std::string screenshotOfProgram(const std::vector<std::string>& arguments, const fs::path& picture)
{
    std::string path = OrvaneTests::runtimeFolder() + "/Orvane";
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv{path.data()};
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    std::string window;
    for (int i = 0; i < 300 && window.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window = firstLineOf("xdotool search --name '^Orvane beta for Windows$' 2>/dev/null");
    }
    // The view draws progressively after the window appears.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (!window.empty())
        std::system(("import -window root -depth 8 rgb:" + picture.string() + " 2>/dev/null").c_str());
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return ConfigSandbox::readFile(picture);
}

TEST(OrvaneStartFilesTest, FilesNamedAtStartShowInTheView)
{
    ConfigSandbox sandbox;
    std::vector<std::string> files;
    for (const char* name : {"first.ply", "second.stl"}) {
        niTypes::niPolySurface surface;
        surface.vertices() = {{-60, -60, 0}, {60, -60, 0}, {60, 60, 0}, {-60, 60, 0}, {0, 0, 50}};
        surface.triangles() = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
        files.push_back((sandbox.root() / name).string());
        ASSERT_TRUE(niTypes::saveSurface(surface, files.back()));
    }

    const std::string empty = screenshotOfProgram({}, sandbox.root() / "empty.rgb");
    const std::string loaded = screenshotOfProgram(
        {files[0], (sandbox.root() / "missing.obj").string(), files[1]}, sandbox.root() / "loaded.rgb");
    ASSERT_FALSE(empty.empty());
    ASSERT_EQ(loaded.size(), empty.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < loaded.size(); i += 3)
        changed += loaded.compare(i, 3, empty, i, 3) != 0;
    EXPECT_GT(changed, 1000u);
}

} // namespace
