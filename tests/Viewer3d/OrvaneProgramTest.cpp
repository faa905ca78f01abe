// Starts the real program under the test's X display and looks at its windows the
// way a user would, through the window system.

#include "platform/wx/NamedEvent.h"
#include "tests/Viewer3d/RunningProgram.h"
#include "tests/platform/ArgumentRecorder.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using OrvaneTests::awaitListening;
using OrvaneTests::awaitSteadyPicture;
using OrvaneTests::awaitWindows;
using OrvaneTests::boxFile;
using OrvaneTests::commandOutput;
using OrvaneTests::ConfigSandbox;
using OrvaneTests::Program;
using OrvaneTests::windowsOf;

namespace {

// Each test starts the real program with its settings in the sandbox's user folder.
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

    // A missing file and a folder as arguments must not stop the window from showing.
    Program first({"missing.ply", sandbox.root().string()});
    ASSERT_TRUE(first.started());
    const auto windows = awaitWindows(first.pid(), "Orvane beta for Windows");
    ASSERT_EQ(windows.size(), 1u);
    const std::string geometry = commandOutput("xdotool getwindowgeometry " + windows[0]);
    EXPECT_NE(geometry.find("Geometry: 700x600"), std::string::npos) << geometry;
    EXPECT_TRUE(Zantor::Platform::NamedEvent::isSet("Zantor Orvane Unique Event"));

    EXPECT_EQ(updater.awaitRecord(), "-name\nOrvane\n");

    // A second copy opens its own window, because OpenFileInExistInstance=0 keeps it from handing
    // over to the first.
    Program second({});
    EXPECT_EQ(awaitWindows(second.pid(), "Orvane beta for Windows").size(), 1u);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(second.running());

    first.stop();
    // The instance mark stays while any copy still runs, and it clears only when the last one
    // stops.
    EXPECT_TRUE(Zantor::Platform::NamedEvent::isSet("Zantor Orvane Unique Event"));
    second.stop();
    EXPECT_FALSE(Zantor::Platform::NamedEvent::isSet("Zantor Orvane Unique Event"));
}

TEST_F(OrvaneProgramTest, UnsupportedLanguageShowsTheErrorInsteadOfTheWindow)
{
    // Locale 2 is the unsupported language, so a window titled "Orvane Error" appears and no main
    // window does.
    storeSettings("[Settings]\nLocale=2\n");
    Program program({});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(awaitWindows(program.pid(), "Orvane Error").size(), 1u);
    EXPECT_TRUE(windowsOf(program.pid(), "Orvane beta for Windows").empty());
}

// The window's pixels as the X server has them, read through a file; empty when none could be read.
std::string windowPixels(const std::string& window, const std::filesystem::path& file)
{
    // Removing the old file first makes a failed capture read as empty rather than as the previous
    // picture.
    std::filesystem::remove(file);
    std::system(("import -window " + window + " -depth 8 rgb:'" + file.string() + "' 2>/dev/null").c_str());
    return ConfigSandbox::readFile(file);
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
    // Only the owner may read or write the socket.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto pixels = [&] { return windowPixels(windows[0], sandbox.root() / "window.rgb"); };
    std::string before;
    // The picture must settle before the second start, to give a baseline that the handed-over
    // surface changes.
    ASSERT_TRUE(awaitSteadyPicture(pixels, before));

    Program second({boxFile(sandbox.root())});
    // The second copy ends with status 0 after handing over its file, while the first keeps
    // running.
    EXPECT_EQ(second.awaitExit(20000), 0);
    EXPECT_TRUE(first.running());
    std::string after;
    // The new picture must be the same size yet differ from the baseline, showing that the first
    // window drew the surface.
    EXPECT_TRUE(awaitSteadyPicture(pixels, after, [&before](const std::string& shown) {
        return shown.size() == before.size() && shown != before;
    })) << "the window never showed the handed-over surface";
}

TEST_F(OrvaneProgramTest, ASocketLeftByACrashIsReplaced)
{
    const std::filesystem::path socket = sandbox.root() / "run/Orvane-instance";
    {
        // Bound and never listened on: what a killed copy leaves behind.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The path is copied with room for the terminating zero, since sun_path has a fixed
        // length.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Closing the descriptor leaves the socket file on disk, bound but with no listener.
        close(fd);
    }
    Program first({});
    ASSERT_EQ(awaitWindows(first.pid(), "Orvane beta for Windows").size(), 1u);
    // The first copy must listen on the same path despite the file it found there.
    ASSERT_TRUE(awaitListening(socket));
    Program second({});
    // The second copy reaching the first through the replaced socket ends with status 0.
    EXPECT_EQ(second.awaitExit(20000), 0);
    EXPECT_TRUE(first.running());
}

} // namespace
