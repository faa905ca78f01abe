// The real program on a desktop of its own with a window manager, used as a user does: files
// handed over at start, menus opened with their shortcuts, dialogs filled in with the keyboard.

#include "tests/Viewer3d/ManagedDesktop.h"
#include "tests/Viewer3d/RunningProgram.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/BottleFile.h"
#include "tests/support/Polling.h"

#include <gtest/gtest.h>

#include <chrono>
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

} // namespace
