// The real program on a display of its own that a window manager runs, as on a user's desktop:
// the window manager maps and sizes the main window some time after the program showed it, so
// whatever the program does at start meets a window that has no size yet.

#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/Viewer3d/ManagedDesktop.h"
#include "tests/Viewer3d/RunningProgram.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/Polling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

using OrvaneTests::awaitListening;
using OrvaneTests::awaitWindows;
using OrvaneTests::boxFile;
using OrvaneTests::commandOutput;
using OrvaneTests::ConfigSandbox;
using OrvaneTests::ManagedDesktop;
using OrvaneTests::pollUntil;
using OrvaneTests::Program;
using OrvaneTests::warmShare;
using OrvaneTests::WindowPicture;
using OrvaneTests::windowPicture;
using OrvaneTests::windowsOf;
namespace fs = std::filesystem;

namespace {

const char* const kTitle = "Orvane beta for Windows";

// A window's outer rectangle on the screen, the window manager's frame around it included.
struct FrameRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

std::ostream& operator<<(std::ostream& out, const FrameRect& rect)
{
    return out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

// Equal but for a pixel or two of rounding.
bool near(const FrameRect& a, const FrameRect& b)
{
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2 && std::abs(a.width - b.width) <= 2 &&
           std::abs(a.height - b.height) <= 2;
}

// The X server knows where the client window is; the window manager says how far its frame
// reaches beyond it on each side.
FrameRect frameOf(const std::string& window)
{
    const std::string info = commandOutput("xwininfo -id " + window + " 2>/dev/null");
    const std::string extents = commandOutput("xprop -id " + window + " _NET_FRAME_EXTENTS 2>/dev/null");
    const auto number = [&info](const std::string& label) {
        const std::size_t at = info.find(label);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + label.size());
    };
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    const std::size_t values = extents.find('=');
    if (values != std::string::npos)
        std::sscanf(extents.c_str() + values + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom);
    return {number("Absolute upper-left X:") - left, number("Absolute upper-left Y:") - top,
            number("Width:") + left + right, number("Height:") + top + bottom};
}

bool isMaximized(const std::string& window)
{
    const std::string state = commandOutput("xprop -id " + window + " _NET_WM_STATE 2>/dev/null");
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

// The window manager places and sizes a window a while after it is asked to: the frame once it
// is as wanted, or the last one seen.
FrameRect awaitFrame(const std::string& window, const std::function<bool(const FrameRect&)>& wanted)
{
    FrameRect frame;
    pollUntil(
        [&] {
            frame = frameOf(window);
            return wanted(frame);
        },
        std::chrono::seconds(5));
    return frame;
}

FrameRect awaitFrame(const std::string& window, const FrameRect& expected)
{
    return awaitFrame(window, [&expected](const FrameRect& frame) { return near(frame, expected); });
}

class WindowManagerTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "openbox"}) {
            if (commandOutput(std::string("command -v ") + tool).empty())
                GTEST_SKIP() << tool << " is not installed";
        }
        desktop = std::make_unique<ManagedDesktop>(sandbox.root());
        ASSERT_TRUE(desktop->isManaged()) << "openbox does not manage the display";
    }

    void TearDown() override { desktop.reset(); }

    WindowPicture picture(const std::string& window) { return windowPicture(window, sandbox.root()); }

    double surfaceShare(const std::string& window) { return warmShare(picture(window)); }

    // The drawing goes on after the window shows: the share once it reaches min, or the last one.
    double awaitSurfaceShare(const std::string& window, double min)
    {
        double share = 0;
        pollUntil(
            [&] {
                share = surfaceShare(window);
                return share >= min;
            },
            std::chrono::seconds(10), std::chrono::milliseconds(250));
        return share;
    }

    // The widest run of near-white pixels in the right half of the row at 60 % of the window's
    // height: the surface list's rows, where the view shows grey and the surfaces.
    int whiteWidthAtRight(const std::string& window)
    {
        const WindowPicture shot = picture(window);
        if (shot.rgb.empty())
            return 0;
        int widest = 0;
        int run = 0;
        for (int x = shot.width / 2; x < shot.width; ++x) {
            const unsigned char* p = shot.at(x, shot.height * 6 / 10);
            run = p[0] > 235 && p[1] > 235 && p[2] > 235 ? run + 1 : 0;
            widest = std::max(widest, run);
        }
        return widest;
    }

    ConfigSandbox sandbox;
    std::unique_ptr<ManagedDesktop> desktop;
};

TEST_F(WindowManagerTest, AFileNamedAtStartIsFramedAndTheSurfaceListComesAtAUsableWidth)
{
    Program viewer({boxFile(sandbox.root())});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    const double share = awaitSurfaceShare(windows[0], 0.3);
    EXPECT_GT(share, 0.3);
    EXPECT_LT(share, 0.9);

    // The list starts hidden; the Window menu's shortcut brings it.
    EXPECT_LT(whiteWidthAtRight(windows[0]), 50);
    commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " key alt+l");
    int width = 0;
    pollUntil(
        [&] {
            width = whiteWidthAtRight(windows[0]);
            return width >= 180;
        },
        std::chrono::seconds(5), std::chrono::milliseconds(250));
    EXPECT_GE(width, 180);
    EXPECT_LE(width, 320);
}

TEST_F(WindowManagerTest, AFileHandedOverByASecondStartIsFramed)
{
    Program first({});
    const auto windows = awaitWindows(first.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_TRUE(awaitListening(sandbox.root() / "run/Orvane-instance"));
    Program second({boxFile(sandbox.root())});
    EXPECT_EQ(second.awaitExit(20000), 0);
    const double share = awaitSurfaceShare(windows[0], 0.3);
    EXPECT_GT(share, 0.3);
    EXPECT_LT(share, 0.9);
}

// The user moves and sizes the window and closes it through the window manager; the next start
// shows it there. Maximised and closed from the File menu, it comes back maximised, also at the
// start after, and its first restore brings the place and size it had before.
TEST_F(WindowManagerTest, TheWindowComesBackWhereTheUserLeftItAndMaximisedIfItWas)
{
    if (commandOutput("command -v wmctrl").empty())
        GTEST_SKIP() << "wmctrl is not installed";
    ConfigSandbox::writeFile(
        sandbox.userFolder() / "Zantor Group/Orvane.conf",
        "[Settings]\nWindowLeft=300\nWindowTop=200\nWindowWidth=700\nWindowHeight=500\n");
    const FrameRect stored{300, 200, 700, 500};
    const FrameRect screen{0, 0, 1280, 1024};
    const auto maximized = [](const std::string& window) {
        return pollUntil([&window] { return isMaximized(window); }, std::chrono::seconds(5));
    };

    FrameRect left;
    {
        Program viewer({});
        const auto windows = awaitWindows(viewer.pid(), kTitle);
        ASSERT_EQ(windows.size(), 1u);
        const FrameRect shown = awaitFrame(windows[0], stored);
        EXPECT_PRED2(near, shown, stored);
        commandOutput("xdotool windowmove " + windows[0] + " 420 260");
        commandOutput("xdotool windowsize " + windows[0] + " 640 480");
        left = awaitFrame(windows[0],
                          [](const FrameRect& frame) { return frame.x == 420 && frame.width < 700; });
        ASSERT_EQ(left.x, 420);
        ASSERT_EQ(left.y, 260);
        commandOutput("wmctrl -i -c " + windows[0]);
        ASSERT_EQ(viewer.awaitExit(10000), 0);
    }
    {
        Program viewer({});
        const auto windows = awaitWindows(viewer.pid(), kTitle);
        ASSERT_EQ(windows.size(), 1u);
        const FrameRect shown = awaitFrame(windows[0], left);
        EXPECT_PRED2(near, shown, left);
        commandOutput("wmctrl -i -r " + windows[0] + " -b add,maximized_vert,maximized_horz");
        ASSERT_TRUE(maximized(windows[0]));
        commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " key alt+x");
        ASSERT_EQ(viewer.awaitExit(10000), 0);
    }
    // Closed while it still is maximised, it keeps the place and size to restore to.
    for (bool closeMaximized : {true, false}) {
        SCOPED_TRACE(closeMaximized ? "closed maximised" : "restored");
        Program viewer({});
        const auto windows = awaitWindows(viewer.pid(), kTitle);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_TRUE(maximized(windows[0]));
        const FrameRect full = awaitFrame(windows[0], screen);
        EXPECT_PRED2(near, full, screen);
        if (closeMaximized) {
            commandOutput("wmctrl -i -c " + windows[0]);
            ASSERT_EQ(viewer.awaitExit(10000), 0);
            continue;
        }
        // A user restores the window some time after it came, once the toolkit has settled its size.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        commandOutput("wmctrl -i -r " + windows[0] + " -b remove,maximized_vert,maximized_horz");
        const FrameRect restored = awaitFrame(windows[0], left);
        EXPECT_PRED2(near, restored, left);
    }
}

// A scan of odd coordinates far from the origin, as a binary PLY: a grid of 40 x 40 vertices.
std::string scanFile(const fs::path& folder)
{
    niTypes::niPolySurface scan;
    const int side = 40;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column)
            scan.vertices().push_back(
                {512.0f + 0.0022874101f * float(column * 37 % 11) + 0.1f * float(column),
                 -3.0f + 0.1f * float(row) + 0.000173f * float(row * column % 7),
                 0.00228741f * float((row + column) % 5)});
    }
    for (int row = 0; row + 1 < side; ++row) {
        for (int column = 0; column + 1 < side; ++column) {
            const int v = row * side + column;
            scan.triangles().push_back({v, v + 1, v + side});
            scan.triangles().push_back({v + 1, v + side + 1, v + side});
        }
    }
    const fs::path path = folder / "scan.ply";
    niTypes::saveSurface(scan, path.string());
    return path.string();
}

// The number of vertices whose values differ in their bits; all of them when the counts differ.
std::size_t differingVertices(const niTypes::niPolySurface& a, const niTypes::niPolySurface& b)
{
    if (a.vertices().size() != b.vertices().size())
        return std::max(a.vertices().size(), b.vertices().size());
    std::size_t differing = 0;
    for (std::size_t v = 0; v < a.vertices().size(); ++v)
        differing += std::memcmp(&a.vertices()[v], &b.vertices()[v], sizeof(a.vertices()[v])) != 0 ? 1 : 0;
    return differing;
}

// Opened from the command line (moved to the origin, the default), part of it erased with a stroke
// of the eraser, the erase undone from the Edit menu and the surface saved with Save as: the file
// holds the opened file's vertices and triangles bit for bit.
TEST_F(WindowManagerTest, AnEraseUndoneAndSavedGivesTheOpenedFileBack)
{
    const std::string opened = scanFile(sandbox.root());
    niTypes::niPolySurface original;
    ASSERT_TRUE(niTypes::loadSurface(original, opened));
    Program viewer({opened});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    const std::string window = windows[0];
    ASSERT_GT(awaitSurfaceShare(window, 0.05), 0.05);

    // The window's place on the screen, its menu bar included.
    const std::string info = commandOutput("xwininfo -id " + window);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ASSERT_EQ(
        std::sscanf(info.c_str() + info.find("Absolute upper-left X:"), "Absolute upper-left X: %d", &x), 1);
    ASSERT_EQ(
        std::sscanf(info.c_str() + info.find("Absolute upper-left Y:"), "Absolute upper-left Y: %d", &y), 1);
    ASSERT_EQ(std::sscanf(info.c_str() + info.find("Width:"), "Width: %d", &width), 1);
    ASSERT_EQ(std::sscanf(info.c_str() + info.find("Height:"), "Height: %d", &height), 1);
    const auto at = [&](int dx, int dy) { return std::to_string(x + dx) + " " + std::to_string(y + dy); };
    // The 3D view keeps the keys while it has the focus: after the stroke the menus are opened
    // with the mouse (File and Edit lie at the start of the menu bar) and walked with the keys.
    const auto menu = [&](int labelX, const std::string& walk) {
        commandOutput("xdotool mousemove " + at(labelX, 11) + " click 1 sleep 0.5 key --delay 150 " + walk);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    };

    // The View menu by the keyboard, before the view has the focus: its last item is the eraser.
    commandOutput("timeout 10 xdotool windowactivate --sync " + window + " key --delay 150 alt+v Up Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const double whole = surfaceShare(window);
    commandOutput("xdotool mousemove " + at(width / 2, height / 2) +
                  " keydown ctrl sleep 0.3 mousedown 1 sleep 0.3 " + "mousemove " +
                  at(width / 2 + 60, height / 2) + " sleep 0.3 mousemove " + at(width / 2, height / 2 + 30) +
                  " sleep 0.3 mouseup 1 sleep 0.3 keyup ctrl");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_LT(surfaceShare(window), whole - 0.005) << "the stroke erased a part of the surface";

    // Edit > Undo applies the run as one step and takes it back; File > Save as (after Open and
    // Open Recent) then writes it.
    menu(59, "Down Return");
    EXPECT_EQ(awaitWindows(viewer.pid(), kTitle).size(), 1u) << "nothing is unsaved after the undo";
    EXPECT_GE(awaitSurfaceShare(window, whole - 0.001), whole - 0.001) << "the erased part is back";
    menu(19, "Down Down Down Return");
    const auto dialogs = awaitWindows(viewer.pid(), "Save model");
    ASSERT_EQ(dialogs.size(), 1u);
    const fs::path saved = sandbox.root() / "saved.ply";
    commandOutput("timeout 10 xdotool windowactivate --sync " + dialogs[0] + " key ctrl+a");
    commandOutput("xdotool type --delay 20 '" + saved.string() + "'");
    commandOutput("xdotool key Return");
    ASSERT_TRUE(pollUntil([&saved] { return fs::exists(saved); }, std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    niTypes::niPolySurface written;
    ASSERT_TRUE(niTypes::loadSurface(written, saved.string()));
    EXPECT_EQ(written.triangles().size(), original.triangles().size());
    EXPECT_TRUE(written.triangles() == original.triangles());
    EXPECT_EQ(differingVertices(written, original), 0u) << "of " << original.vertices().size() << " vertices";
}

// The size of a window as xdotool reports it.
std::pair<int, int> windowSize(const std::string& window)
{
    int width = 0;
    int height = 0;
    const std::string geometry = commandOutput("xdotool getwindowgeometry " + window);
    const std::size_t at = geometry.find("Geometry: ");
    if (at != std::string::npos)
        std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height);
    return {width, height};
}

void clickAt(const std::string& window, int x, int y)
{
    commandOutput("timeout 10 xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                  std::to_string(y) + " click 1");
}

// The visible windows of any process with exactly that name.
std::vector<std::string> visibleWindows(const std::string& name)
{
    std::vector<std::string> ids;
    std::istringstream lines(
        commandOutput("xdotool search --all --onlyvisible --name '^" + name + "$' 2>/dev/null"));
    for (std::string id; std::getline(lines, id);)
        ids.push_back(id);
    return ids;
}

// A layout an earlier close stored: the surface list, hidden, the width the user dragged it to.
const char* const kWideListLayout =
    "layout2|name=3d view;caption=;state=256;dir=5;layer=0;row=0;pos=0;prop=100000;bestw=20;besth=20;"
    "minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|name=register;"
    "caption=Surface list;state=2099198;dir=2;layer=0;row=0;pos=0;prop=100000;bestw=366;besth=-1;minw=120;"
    "minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|dock_size(5,0,0)=20|dock_size(2,0,0)="
    "366|";
constexpr int kWideListWidth = 366;

// The surface list comes back at the width it was left at, shown again or at the next start. The
// user then picks another language in Options and lets the program restart itself: the new
// instance's window is where the old one was, and its own close stores the layout again.
TEST_F(WindowManagerTest, TheListKeepsItsWidthAndARestartForANewLanguageKeepsTheWindowsPlace)
{
    if (commandOutput("command -v wmctrl").empty())
        GTEST_SKIP() << "wmctrl is not installed";
    const fs::path settings = sandbox.userFolder() / "Zantor Group/Orvane.conf";
    ConfigSandbox::writeFile(settings,
                             std::string("[Settings]\nWindowLeft=300\nWindowTop=200\nWindowWidth=700\n"
                                         "WindowHeight=500\nLocale=58\nPanesPerspective=") +
                                 kWideListLayout + "\n");
    const FrameRect stored{300, 200, 700, 500};

    Program viewer({});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    const std::string window = windows[0];
    const FrameRect shown = awaitFrame(window, stored);
    EXPECT_PRED2(near, shown, stored);

    for (const char* round : {"at start", "shown again"}) {
        SCOPED_TRACE(round);
        commandOutput("timeout 10 xdotool windowactivate --sync " + window + " key alt+l");
        int width = 0;
        pollUntil(
            [&] {
                width = whiteWidthAtRight(window);
                return width >= kWideListWidth - 30;
            },
            std::chrono::seconds(5), std::chrono::milliseconds(250));
        EXPECT_NEAR(width, kWideListWidth, 30);
        commandOutput("timeout 10 xdotool windowactivate --sync " + window + " key alt+l");
        EXPECT_TRUE(pollUntil([&] { return whiteWidthAtRight(window) < 50; }, std::chrono::seconds(5)));
    }

    // Options: the language list's other entry, OK, and Yes to both questions.
    commandOutput("timeout 10 xdotool windowactivate --sync " + window + " key alt+s");
    const auto dialogs = awaitWindows(viewer.pid(), "Settings dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    clickAt(dialogs[0], 180, 20);
    commandOutput("sleep 0.5; timeout 10 xdotool key Up Return");
    const auto [dialogWidth, dialogHeight] = windowSize(dialogs[0]);
    clickAt(dialogs[0], dialogWidth - 140, dialogHeight - 23);
    std::string answered;
    for (int question = 0; question < 2; ++question) {
        std::vector<std::string> boxes;
        ASSERT_TRUE(pollUntil(
            [&] {
                boxes = windowsOf(viewer.pid(), "Info");
                return !boxes.empty() && boxes[0] != answered;
            },
            std::chrono::seconds(10)))
            << "question " << question;
        answered = boxes[0];
        commandOutput("timeout 10 xdotool windowactivate --sync " + answered + " key Return");
    }
    ASSERT_EQ(viewer.awaitExit(10000), 0);

    std::vector<std::string> restarted;
    ASSERT_TRUE(pollUntil(
        [&] {
            restarted = visibleWindows(kTitle);
            return restarted.size() == 1;
        },
        std::chrono::seconds(30)));
    const pid_t again = std::atoi(commandOutput("xdotool getwindowpid " + restarted[0]).c_str());
    const FrameRect back = awaitFrame(restarted[0], stored);
    EXPECT_PRED2(near, back, stored);
    commandOutput("wmctrl -i -c " + restarted[0]);
    const bool ended =
        pollUntil([again] { return again > 0 && kill(again, 0) != 0; }, std::chrono::seconds(10));
    if (!ended && again > 0)
        kill(again, SIGKILL);
    EXPECT_TRUE(ended);

    const std::string written = ConfigSandbox::readFile(settings);
    EXPECT_NE(written.find("Locale=156\n"), std::string::npos) << written;
    EXPECT_NE(written.find("LanguageChange=0\n"), std::string::npos) << written;
    EXPECT_NE(written.find("PanesPerspective=layout2|"), std::string::npos) << written;
    EXPECT_NE(written.find("WindowLeft=300\nWindowTop=200\n"), std::string::npos) << written;
}

// A window of the process with that name that is none of those seen before, once there is one;
// it is then seen too.
std::string awaitNewWindow(pid_t pid, const std::string& name, std::set<std::string>& seen)
{
    std::string found;
    pollUntil(
        [&] {
            for (const std::string& id : windowsOf(pid, name)) {
                if (!seen.count(id))
                    found = id;
            }
            return !found.empty();
        },
        std::chrono::seconds(10));
    seen.insert(found);
    return found;
}

// What the user types as the name in File > Save as, then the window that comes after Save with
// the key pressed there, and the one after that; the files in the folder afterwards.
struct TypedSave
{
    const char* name;
    const char* typed;
    std::vector<std::pair<const char*, const char*>> windows;
};

// The save dialog of the real program, typed into: "name.aop" leads to the AOP export settings
// and writes nothing; a name without an extension, which gets the filter's, asks before it
// writes over the file of that name, and No brings the dialog back.
TEST_F(WindowManagerTest, TheSaveDialogLeadsToTheAopSettingsAndAsksBeforeWritingOverAFile)
{
    const TypedSave saves[] = {
        {"AopName", "name.aop", {{"AOP export settings", "Escape"}}},
        {"NameOfAnotherFile", "part", {{"Save model", "Return"}, {"Save model", "Escape"}}},
    };
    Program viewer({boxFile(sandbox.root())});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_GT(awaitSurfaceShare(windows[0], 0.3), 0.3);
    const std::string kept = "not a surface\n";
    for (const TypedSave& save : saves) {
        SCOPED_TRACE(save.name);
        const fs::path folder = sandbox.root() / save.name;
        ConfigSandbox::writeFile(folder / "part.stl", kept);

        commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " key ctrl+s");
        std::set<std::string> seen;
        std::string shown = awaitNewWindow(viewer.pid(), "Save model", seen);
        ASSERT_FALSE(shown.empty());
        commandOutput("timeout 10 xdotool windowactivate --sync " + shown + " key ctrl+a");
        commandOutput("timeout 10 xdotool type --delay 20 '" + (folder / save.typed).string() + "'");
        commandOutput("timeout 10 xdotool key Return");
        for (const auto& [title, key] : save.windows) {
            shown = awaitNewWindow(viewer.pid(), title, seen);
            if (shown.empty()) {
                ADD_FAILURE() << "no window " << title;
                break;
            }
            commandOutput("timeout 10 xdotool windowactivate --sync " + shown + " key " + key);
        }
        EXPECT_TRUE(pollUntil([&] { return windowsOf(viewer.pid(), "Save model").empty(); },
                              std::chrono::seconds(5)));
        std::vector<std::string> files;
        for (const fs::directory_entry& file : fs::directory_iterator(folder))
            files.push_back(file.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"part.stl"});
        EXPECT_EQ(ConfigSandbox::readFile(folder / "part.stl"), kept);
    }
}

// After a click in the 3D view the view has the keyboard: the menus' shortcuts still open their
// dialogs, and Escape closes each.
TEST_F(WindowManagerTest, MenuShortcutsWorkWithTheViewFocused)
{
    Program viewer({boxFile(sandbox.root())});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_GT(awaitSurfaceShare(windows[0], 0.3), 0.3);
    const struct
    {
        const char* keys;
        const char* dialog;
    } cases[] = {{"alt+s", "Settings dialog"}, {"alt+o", "Pick up surfaces"}, {"ctrl+s", "Save model"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // A click near the bottom-left corner of the view, away from the toolbar and the surface.
        commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " mousemove --window " +
                      windows[0] + " 30 400 click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        commandOutput("timeout 10 xdotool key " + std::string(c.keys));
        const auto dialogs = awaitWindows(viewer.pid(), c.dialog);
        ASSERT_EQ(dialogs.size(), 1u);
        commandOutput("timeout 10 xdotool windowactivate --sync " + dialogs[0] + " key Escape");
        EXPECT_TRUE(
            pollUntil([&] { return windowsOf(viewer.pid(), c.dialog).empty(); }, std::chrono::seconds(5)));
    }
}

// A scan stored in metres: 0.3 units across, 21 x 21 vertices with a little height noise, as
// ASCII PLY.
std::string metreScan(const fs::path& folder)
{
    const int side = 21;
    std::ostringstream text;
    text << "ply\nformat ascii 1.0\nelement vertex " << side * side
         << "\nproperty float x\nproperty float y\nproperty float z\nelement face "
         << 2 * (side - 1) * (side - 1) << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i)
            text << -0.15 + 0.015 * i << " " << -0.15 + 0.015 * j << " " << 0.001 * ((i * 7 + j * 13) % 5 - 2)
                 << "\n";
    }
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const int a = j * side + i;
            text << "3 " << a << " " << a + 1 << " " << a + side + 1 << "\n";
            text << "3 " << a << " " << a + side + 1 << " " << a + side << "\n";
        }
    }
    const fs::path path = folder / "metre scan.ply";
    ConfigSandbox::writeFile(path, text.str());
    return path.string();
}

// The vertex positions of a surface file.
std::vector<niTypes::niPoint3<float>> verticesOf(const fs::path& path)
{
    niTypes::niPolySurface surface;
    if (!niTypes::loadSurface(surface, path.string()))
        return {};
    return surface.vertices();
}

// Toggles the View menu's item that many entries above its last one, from the keyboard.
void viewMenuItem(const std::string& window, int aboveLast)
{
    std::string keys = "alt+v End";
    for (int i = 0; i < aboveLast; ++i)
        keys += " Up";
    commandOutput("timeout 10 xdotool windowactivate --sync " + window + " key --delay 150 " + keys +
                  " Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// On a scan in metres the smooth brush starts at a size that fits the view, and the bracket key
// makes it small enough to touch a few vertices: a short stroke moves a few of the 441 vertices,
// not the whole surface.
TEST_F(WindowManagerTest, TheSmoothBrushFitsAScanInMetres)
{
    ConfigSandbox::writeFile(sandbox.userFolder() / "Zantor Group/Orvane.conf",
                             "[Settings]\nMoveToOrigin=0\n");
    const std::string scan = metreScan(sandbox.root());
    Program viewer({scan});
    const auto windows = awaitWindows(viewer.pid(), kTitle);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_GT(awaitSurfaceShare(windows[0], 0.2), 0.2);
    const WindowPicture shot = picture(windows[0]);
    ASSERT_GT(shot.width, 0);
    const std::string middle = std::to_string(shot.width / 2) + " " + std::to_string(shot.height / 2);

    // The view takes the keyboard with a click; the brush comes from the View menu (the item
    // before the eraser) and shrinks with the bracket key.
    commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " mousemove --window " +
                  windows[0] + " 30 " + std::to_string(shot.height - 40) + " click 1");
    viewMenuItem(windows[0], 1);
    commandOutput("timeout 10 xdotool key --delay 30 --repeat 20 bracketleft");
    commandOutput(
        "timeout 10 xdotool mousemove --window " + windows[0] + " " + middle +
        " keydown ctrl sleep 0.3 mousedown 1 sleep 0.3 mousemove_relative 3 0 sleep 0.3 mousemove_relative 3 "
        "0 sleep 0.3 mouseup 1 keyup ctrl");
    // The tool's item again ends the run keeping the result.
    viewMenuItem(windows[0], 1);

    const fs::path saved = sandbox.root() / "smoothed.ply";
    commandOutput("timeout 10 xdotool windowactivate --sync " + windows[0] + " key ctrl+s");
    const auto dialogs = awaitWindows(viewer.pid(), "Save model");
    ASSERT_EQ(dialogs.size(), 1u);
    commandOutput("timeout 10 xdotool windowactivate --sync " + dialogs[0] + " key ctrl+a");
    commandOutput("timeout 10 xdotool type --delay 20 '" + saved.string() + "'");
    commandOutput("timeout 10 xdotool key Return");
    ASSERT_TRUE(pollUntil([&] { return fs::exists(saved) && verticesOf(saved).size() == 441; },
                          std::chrono::seconds(10)));

    const auto before = verticesOf(scan);
    const auto after = verticesOf(saved);
    ASSERT_EQ(before.size(), after.size());
    int moved = 0;
    for (std::size_t v = 0; v < before.size(); ++v)
        moved += before[v] != after[v] ? 1 : 0;
    EXPECT_GE(moved, 1) << "the stroke smoothed";
    EXPECT_LE(moved, 44) << "the brush moved a few vertices, not the surface";
}

} // namespace
