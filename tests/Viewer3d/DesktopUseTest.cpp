// The real program on a desktop of its own with a window manager, used as a user does: files
// handed over at start, menus opened with their shortcuts, dialogs filled in with the keyboard.

#include "tests/Viewer3d/ManagedDesktop.h"
#include "tests/Viewer3d/RunningProgram.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/BottleFile.h"
#include "tests/support/Polling.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using OrvaneTests::awaitWindows;
using OrvaneTests::commandOutput;
using OrvaneTests::ConfigSandbox;
using OrvaneTests::ManagedDesktop;
using OrvaneTests::pollUntil;
using OrvaneTests::Program;
using OrvaneTests::warmShare;
using OrvaneTests::windowPicture;

namespace {

const char* const kTitle = "Orvane beta for Windows";

class DesktopUseTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "import"}) {
            if (commandOutput(std::string("command -v ") + tool).empty())
                GTEST_SKIP() << tool << " is not installed";
        }
        desktop = std::make_unique<ManagedDesktop>(sandbox.root());
        ASSERT_TRUE(desktop->isManaged()) << "openbox does not manage the display";
    }

    void TearDown() override { desktop.reset(); }

    // The share of the window that shows the first surface, once it reaches min or after a while.
    double awaitSurfaceShare(const std::string& window, double min)
    {
        double share = 0;
        pollUntil(
            [&] {
                share = warmShare(windowPicture(window, sandbox.root()));
                return share >= min;
            },
            std::chrono::seconds(10), std::chrono::milliseconds(250));
        return share;
    }

    ConfigSandbox sandbox;
    std::unique_ptr<ManagedDesktop> desktop;
};

// A bottle a fifth of a unit long whose neck points at the viewer: the view shows its outside,
// lit, not its inside.
TEST_F(DesktopUseTest, ASmallBottleSeenEndOnOpensLitAndWhole)
{
    const std::string bottle = (sandbox.root() / "bottle.obj").string();
    ASSERT_TRUE(OrvaneTests::writeBottleObj(bottle, 0.2, 0.02));
    Program viewer({bottle});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    const double share = awaitSurfaceShare(windows[0], 0.1);
    EXPECT_GT(share, 0.1);
    EXPECT_LT(share, 0.9);
}

// A file opened once is registered with the desktop's recently used files, and at the next start
// File > Open Recent opens it again from the keyboard.
TEST_F(DesktopUseTest, AFileOpenedOnceOpensAgainFromOpenRecent)
{
    const std::string file = OrvaneTests::boxFile(sandbox.root());
    {
        Program viewer({file});
        const auto windows = awaitWindows(viewer.pid(), kTitle);
        ASSERT_EQ(windows.size(), 1u);
        ASSERT_GT(awaitSurfaceShare(windows[0], 0.1), 0.1);
        // GTK writes the list from the program's event loop, a moment after the file opened.
        const std::filesystem::path list = sandbox.dataFolder() / "recently-used.xbel";
        EXPECT_TRUE(pollUntil(
            [&] { return ConfigSandbox::readFile(list).find("handed%20over.stl") != std::string::npos; },
            std::chrono::seconds(10)))
            << ConfigSandbox::readFile(list);
        commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " key alt+x");
        ASSERT_EQ(viewer.awaitExit(10000), 0);
    }
    Program viewer({});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_LT(warmShare(windowPicture(windows[0], sandbox.root())), 0.01);
    commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " key alt+f");
    commandOutput("sleep 0.5; timeout 10 xdotool key r; sleep 0.5; timeout 10 xdotool key 1");
    EXPECT_GT(awaitSurfaceShare(windows[0], 0.1), 0.1);
}

// File > Save picture, its options taken as offered and a file name typed into the save dialog.
TEST_F(DesktopUseTest, SavePictureWritesTheViewAsAPNG)
{
    Program viewer({OrvaneTests::boxFile(sandbox.root())});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_GT(awaitSurfaceShare(windows[0], 0.1), 0.1);
    const std::filesystem::path picture = sandbox.root() / "shot.png";
    commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " key alt+f");
    commandOutput("sleep 0.5; timeout 10 xdotool key p");
    ASSERT_FALSE(awaitWindows(viewer.pid(), "Save picture").empty());
    commandOutput("sleep 0.5; timeout 10 xdotool key Return");
    // The save dialog has the same title and takes a whole path as the name.
    pollUntil([&] { return awaitWindows(viewer.pid(), "Save picture").size() == 1; },
              std::chrono::seconds(10));
    commandOutput("sleep 1; timeout 10 xdotool key ctrl+a; timeout 10 xdotool type '" + picture.string() +
                  "'; sleep 0.3; timeout 10 xdotool key Return");
    ASSERT_TRUE(pollUntil([&] { return std::filesystem::exists(picture); }, std::chrono::seconds(10)));
    const std::string identified =
        commandOutput("sleep 0.5; identify -format '%m %w %h' '" + picture.string() + "'");
    EXPECT_EQ(identified.rfind("PNG ", 0), 0u) << identified;
    const std::string colours = commandOutput("convert '" + picture.string() +
                                              "' -fx 'r > b + 0.2 && g > 0.25' -format '%[fx:mean]' info:");
    EXPECT_GT(std::atof(colours.c_str()), 0.1) << colours;
}

} // namespace
