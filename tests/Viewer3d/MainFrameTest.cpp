/*
 * Tests that the main frame loads its settings file when built and writes it back when closed,
 * showing an error dialog when loading or saving fails. Tests also check that the View menu, the
 * view toolbar and the render view agree on the render mode, and that window placement is restored
 * at the next start. Each test builds a frame with makeFrame, drives it through wx events, then
 * calls closeFrame so the save runs before the file is read back. The ConfigSandbox supplies the
 * user and machine folders, and the DialogCatcher records message boxes as caption and text pairs.
 */
#include "Viewer3d/MainFrame.h"
#include "tests/Viewer3d/DialogCatcher.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/EventPump.h"

#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niViewToolbar.h"
#include "view/niCommandResults.h"
#include "view/niRenderWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>

using OrvaneTests::ConfigSandbox;
using OrvaneTests::DialogCatcher;
using Zantor::Viewer3d::MainFrame;
using Zantor::Viewer3d::Utils::Settings::SettingKey;

namespace {

// gtest builds a new fixture object for each test, so each test gets its own sandbox and its own
// dialog catcher.
class MainFrameTest : public testing::Test
{
  protected:
    MainFrame* makeFrame()
    {
        // Every test frame starts at 700x600; WindowPlacementComesBackAtTheNextStart expects
        // exactly this size when no placement is stored.
        return new MainFrame(nullptr, "Orvane beta for Windows", wxDefaultPosition, wxSize(700, 600));
    }

    static void closeFrame(MainFrame* frame)
    {
        // The true argument forces the close so it can't be vetoed. Events queued during it are
        // then processed before the test reads the file the close wrote.
        frame->Close(true);
        wxTheApp->ProcessPendingEvents();
    }

    // The user settings file lives under the sandbox's user folder; tests write it before
    // makeFrame and read it after closeFrame.
    std::filesystem::path userFile() const { return sandbox.userFolder() / "Zantor Group/Orvane.conf"; }

    ConfigSandbox sandbox;
    DialogCatcher dialogs;
};

TEST_F(MainFrameTest, LoadsTheSettingsAndSavesThemWhenClosed)
{
    ConfigSandbox::writeFile(userFile(), "[Settings]\nMoveToOrigin=0\n");
    MainFrame* frame = makeFrame();
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->settings().number(SettingKey::MoveToOrigin), 0);
    frame->settings().setNumber(SettingKey::SurfClrR, 200);
    closeFrame(frame);

    const std::string saved = ConfigSandbox::readFile(userFile());
    EXPECT_NE(saved.find("SurfClrR=200\n"), std::string::npos);
    EXPECT_NE(saved.find("MoveToOrigin=0\n"), std::string::npos);
    // This key is absent from the file written above, so saving also writes keys that the file
    // didn't contain.
    EXPECT_NE(saved.find("RenderSurfacesInUniqueColors=1\n"), std::string::npos);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(MainFrameTest, DamagedSettingsAreReportedAndDefaultsUsed)
{
    // The final line is raw control bytes rather than a key=value pair.
    ConfigSandbox::writeFile(userFile(), "[Settings]\nMoveToOrigin=0\n\x01\x02\x03\n");
    MainFrame* frame = makeFrame();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].caption, "Error");
    EXPECT_EQ(dialogs.messages()[0].text, "Can't load configuration");
    // Here the intact MoveToOrigin=0 line is not kept: the frame falls back to 1, and the close
    // writes 1 back to the file.
    EXPECT_EQ(frame->settings().number(SettingKey::MoveToOrigin), 1);
    closeFrame(frame);
    EXPECT_NE(ConfigSandbox::readFile(userFile()).find("MoveToOrigin=1\n"), std::string::npos);
}

// One unreadable value or a damaged machine-wide file is reported, but the user's intact
// values are used and written back when the frame closes.
TEST_F(MainFrameTest, IntactUserValuesSurviveAnUnreadableOne)
{
    struct Case
    {
        const char* user;
        const char* machine;
    };
    // Case one has an unreadable user value and an empty machine file. Case two has an intact user
    // file and a machine file with a line that is not a setting.
    const Case cases[] = {
        {"[Settings]\nSurfClrR=200\nSurfClrG=green\nMoveToOrigin=0\n", ""},
        {"[Settings]\nSurfClrR=200\nMoveToOrigin=0\n", "[Settings]\nSurfClrG=5\nthis is not a setting\n"},
    };
    for (const Case& c : cases) {
        ConfigSandbox::writeFile(userFile(), c.user);
        ConfigSandbox::writeFile(sandbox.machineFolder(0) / "Zantor Group/Orvane.conf", c.machine);
        // Dialogs pile up across loop passes in one fixture, so the count is taken before each
        // frame is built.
        const std::size_t shown = dialogs.messages().size();
        MainFrame* frame = makeFrame();
        ASSERT_EQ(dialogs.messages().size(), shown + 1) << c.user;
        EXPECT_EQ(dialogs.messages().back().text, "Can't load configuration");
        EXPECT_EQ(frame->settings().number(SettingKey::SurfClrR), 200);
        // The test expects 111 in both cases, so neither "green" nor the damaged machine file's 5
        // is applied.
        EXPECT_EQ(frame->settings().number(SettingKey::SurfClrG), 111);
        EXPECT_EQ(frame->settings().number(SettingKey::MoveToOrigin), 0);
        closeFrame(frame);

        const std::string saved = ConfigSandbox::readFile(userFile());
        EXPECT_NE(saved.find("SurfClrR=200\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("SurfClrG=111\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("MoveToOrigin=0\n"), std::string::npos) << saved;
    }
}

TEST_F(MainFrameTest, FailedSaveIsReported)
{
    MainFrame* frame = makeFrame();
    // A directory at the settings path makes the save on close fail.
    std::filesystem::create_directories(userFile());
    closeFrame(frame);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].caption, "Save conf failed");
    // rfind with position 0 returns 0 only if the text starts with this prefix; the next check
    // wants the closing bracket at the end.
    EXPECT_EQ(dialogs.messages()[0].text.rfind("Can't save demo's configuration file (", 0), 0u);
    EXPECT_EQ(dialogs.messages()[0].text.back(), ')');
}

TEST_F(MainFrameTest, ViewMenuAndToolbarStayInStepBothWays)
{
    using niControls::niViewToolbar;
    MainFrame* frame = makeFrame();
    niViewToolbar& toolbar = frame->viewToolbar();
    // wx menus learn their check state from update-UI events, so the helper sends one and reads
    // back what the frame's handler set.
    const auto menuChecked = [frame](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return event.GetChecked();
    };
    const auto renderMode = [frame] {
        niControls::niCommandResults results;
        // Asks the render view directly, so the mode is checked apart from both menu and toolbar.
        frame->view().OnCommand("Render: Render get", &results);
        return results.value;
    };
    EXPECT_TRUE(toolbar.isPressed(niViewToolbar::BUTTON_BLACK));
    EXPECT_FALSE(toolbar.getButton(niViewToolbar::BUTTON_STEREO)->isVisible());
    const niControls::niTBElement* listButton = toolbar.getToolbar().find(frame->getSurfaceListButtonId());
    ASSERT_NE(listButton, nullptr);
    EXPECT_TRUE(listButton->isVisible());
    toolbar.getToolbar().layout();
    // After layout the surface list button sits at 5,5 in the toolbar.
    EXPECT_EQ(toolbar.getToolbar().rectOf(*listButton).left, 5);
    EXPECT_EQ(toolbar.getToolbar().rectOf(*listButton).top, 5);

    // Sent through the frame's event handling, the same path a menu click takes.
    wxCommandEvent wireframe(wxEVT_MENU, MainFrame::ID_RENDER_WIREFRAME);
    frame->ProcessWindowEvent(wireframe);
    EXPECT_TRUE(toolbar.isPressed(niViewToolbar::BUTTON_WIREFRAME));
    EXPECT_FALSE(toolbar.isPressed(niViewToolbar::BUTTON_SOLID));
    EXPECT_TRUE(menuChecked(MainFrame::ID_RENDER_WIREFRAME));
    // The test expects wireframe to be mode 1 and solid, below, to be mode 2.
    EXPECT_EQ(renderMode(), 1);

    // The reverse direction: a toolbar click must update the menu and the view.
    toolbar.click(niViewToolbar::BUTTON_SOLID);
    EXPECT_TRUE(menuChecked(MainFrame::ID_RENDER_SOLID));
    EXPECT_FALSE(menuChecked(MainFrame::ID_RENDER_WIREFRAME));
    EXPECT_EQ(renderMode(), 2);

    wxCommandEvent light(wxEVT_MENU, MainFrame::ID_LIGHT);
    frame->ProcessWindowEvent(light);
    // After one light command both the toolbar button and the menu item are off, so they agree.
    EXPECT_FALSE(toolbar.isPressed(niViewToolbar::BUTTON_LIGHT));
    EXPECT_FALSE(menuChecked(MainFrame::ID_LIGHT));
    closeFrame(frame);
}

// Plain Xvfb has no window manager: a frame reports the rectangle it was given, and GTK
// reports the maximised state for a maximise requested before the frame is shown.
TEST_F(MainFrameTest, WindowPlacementComesBackAtTheNextStart)
{
    MainFrame* fresh = makeFrame();
    EXPECT_EQ(fresh->GetSize(), wxSize(700, 600));
    const wxRect normal(130, 90, 640, 480);
    fresh->SetSize(normal);
    closeFrame(fresh);

    MainFrame* restored = makeFrame();
    // The rectangle set before the first close comes back at the second start.
    EXPECT_EQ(restored->GetRect(), normal);
    EXPECT_FALSE(restored->IsMaximized());
    restored->Maximize(true);
    restored->Show();
    // Pumps events until the frame reports maximised, failing if that doesn't happen within the
    // 2000 bound.
    ASSERT_TRUE(OrvaneTests::pumpUntil([restored] { return restored->IsMaximized(); }, 2000));
    // What a window manager does to a maximised window: it fills the screen.
    restored->SetSize(wxRect(0, 0, 1280, 1024));
    wxTheApp->ProcessPendingEvents();
    closeFrame(restored);
    const std::string saved = ConfigSandbox::readFile(userFile());
    // The saved left and width are still 130 and 640, not the 1280x1024 fill, so the normal
    // placement is kept apart from the maximised state.
    EXPECT_NE(saved.find("WindowMaximized=1\n"), std::string::npos);
    EXPECT_NE(saved.find("WindowLeft=130\n"), std::string::npos);
    EXPECT_NE(saved.find("WindowWidth=640\n"), std::string::npos);

    MainFrame* maximized = makeFrame();
    // The frame gets the normal rectangle and becomes maximised once shown.
    EXPECT_EQ(maximized->GetRect(), normal);
    maximized->Show();
    EXPECT_TRUE(OrvaneTests::pumpUntil([maximized] { return maximized->IsMaximized(); }, 2000));
    closeFrame(maximized);
}

// A stored place on no display is moved into the first display's work area; one on a display
// is kept as it is.
TEST_F(MainFrameTest, WindowIsKeptOnTheDisplay)
{
    struct Case
    {
        wxRect stored;
        bool kept;
    };
    const Case cases[] = {
        {{100, 50, 600, 400}, true},
        {{5000, 4000, 600, 400}, false},
        {{-3000, 100, 600, 400}, false},
        {{-4000, -4000, 9000, 9000}, false},
    };
    // The work area of display 0 is what a moved frame must fit inside.
    const wxRect area = wxDisplay(0u).GetClientArea();
    for (const Case& c : cases) {
        // Labels any failure with the stored x,y so the failing case can be found.
        SCOPED_TRACE(testing::Message() << c.stored.x << "," << c.stored.y);
        ConfigSandbox::writeFile(userFile(), "[Settings]\nWindowLeft=" + std::to_string(c.stored.x) +
                                                 "\nWindowTop=" + std::to_string(c.stored.y) +
                                                 "\nWindowWidth=" + std::to_string(c.stored.width) +
                                                 "\nWindowHeight=" + std::to_string(c.stored.height) + "\n");
        MainFrame* frame = makeFrame();
        const wxRect placed = frame->GetRect();
        if (c.kept)
            EXPECT_EQ(placed, c.stored);
        else
            EXPECT_TRUE(area.Contains(placed))
                << placed.x << "," << placed.y << " " << placed.width << "x" << placed.height;
        closeFrame(frame);
    }
}

} // namespace
