#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/Viewer3d/RunningProgram.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using OrvaneTests::ConfigSandbox;
namespace fs = std::filesystem;

namespace {

// The real program started with arguments on the test's display; the screen's picture, as raw
// RGB samples, once the program has drawn and the picture has settled (to one unlike `other`
// when that is given). The display has no window manager: the main window is the only one on it.
std::string screenshotOfProgram(const std::vector<std::string>& arguments, const fs::path& picture,
                                const std::string& other = {})
{
    OrvaneTests::Program program(arguments);
    if (OrvaneTests::awaitWindows(program.pid(), "Orvane beta for Windows").empty()) {
        ADD_FAILURE() << "the program showed no window";
        return {};
    }
    const auto screen = [&picture] {
        fs::remove(picture);
        std::system(("import -window root -depth 8 rgb:'" + picture.string() + "' 2>/dev/null").c_str());
        return ConfigSandbox::readFile(picture);
    };
    // The view draws progressively after the window appears: a second without a change ends it.
    std::string shown;
    EXPECT_TRUE(OrvaneTests::awaitSteadyPicture(
        screen, shown, [&other](const std::string& seen) { return other.empty() || seen != other; },
        std::chrono::seconds(30), std::chrono::seconds(1)));
    program.stop(SIGTERM);
    return shown;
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
    const std::string loaded =
        screenshotOfProgram({files[0], (sandbox.root() / "missing.obj").string(), files[1]},
                            sandbox.root() / "loaded.rgb", empty);
    ASSERT_FALSE(empty.empty());
    ASSERT_EQ(loaded.size(), empty.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < loaded.size(); i += 3)
        changed += loaded.compare(i, 3, empty, i, 3) != 0;
    EXPECT_GT(changed, 1000u);
}

} // namespace
