/*
 * Drives the Settings dialog of a shown main frame from start to finish. Each test queues what the
 * user does in the modal dialog, and the answers to any message boxes that follow, on a
 * ModalDriver. It then sends the Options command and checks three things: what was asked, the
 * frame's live settings and the config file in the ConfigSandbox. SettingsFlowTest points the
 * frame's restart at an ArgumentRecorder program, so a restart shows up as a record left by that
 * program. LanguageChoiceTest reuses the fixture, one LanguageCase per path through the language
 * questions. All actions must be queued before chooseOptions, because that command opens a modal
 * dialog.
 */
#include "Viewer3d/Gui/Dialogs/SettingsDlg.h"
#include "Viewer3d/Gui/Panels/CommonSettPanel.h"
#include "Viewer3d/Gui/Panels/SettLanguage.h"
#include "Viewer3d/Gui/Widgets/RegisterWindow.h"
#include "Viewer3d/MainFrame.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/Viewer3d/ControlInput.h"
#include "tests/Viewer3d/LogCatcher.h"
#include "tests/Viewer3d/ModalDriver.h"
#include "tests/platform/ArgumentRecorder.h"
#include "tests/platform/ConfigSandbox.h"
#include "tools/niPolySurfRenderer.h"
#include "view/niRenderWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using OrvaneTests::ArgumentRecorder;
using OrvaneTests::ConfigSandbox;
using OrvaneTests::LogCatcher;
using OrvaneTests::ModalDriver;
using Zantor::Viewer3d::MainFrame;
using Zantor::Viewer3d::Gui::Dialogs::SettingsDlg;
using Zantor::Viewer3d::Gui::Panels::CommonSettPanel;
using Zantor::Viewer3d::Utils::Settings::SettingKey;
namespace fs = std::filesystem;

namespace {

// Compared whole against each recorded message's text; the caption is checked separately.
const char* const changeQuestion = "Do you really want to change the language?";
const char* const restartQuestion = "Restarting application is required to change the user interface "
                                    "language.\nDo you wish to restart application now?";

// A reference dynamic_cast throws std::bad_cast if the shown dialog is not a SettingsDlg, so a
// wrong dialog fails the test instead of being misread.
CommonSettPanel& panelOf(wxDialog& dialog)
{
    return dynamic_cast<SettingsDlg&>(dialog).panel();
}

// A shown main frame in a private settings store, whose restart starts a stand-in that records
// its arguments.
class SettingsFlowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // setOwnProgram is set before any test runs, so a restart caused later starts the
        // recorder's program.
        frame = new MainFrame(nullptr, "Orvane beta for Windows", wxDefaultPosition, wxSize(700, 600));
        frame->setOwnProgram(restarted.program().string());
        frame->Show();
        wxTheApp->ProcessPendingEvents();
    }

    // A restart may already have closed the frame, and settle then sets frame to null, so Close is
    // called only on a frame that still exists.
    void TearDown() override
    {
        if (frame)
            frame->Close(true);
        settle();
    }

    // Lets a closed frame go.
    void settle()
    {
        // wx deletes closed top-level windows during idle time, so both passes are needed before
        // MainFrame::instance() can report that no frame is left.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        // Clearing frame here is how restart tests tell that the window went away.
        if (!MainFrame::instance())
            frame = nullptr;
    }

    void chooseOptions()
    {
        wxCommandEvent event(wxEVT_MENU, MainFrame::ID_OPTIONS);
        frame->ProcessWindowEvent(event);
    }

    // Reads the frame's in-memory settings rather than the file, so it shows what the dialog
    // applied even when nothing was saved.
    int setting(SettingKey key) const { return frame->settings().number(key); }

    std::string stored() const
    {
        return ConfigSandbox::readFile(sandbox.userFolder() / "Zantor Group/Orvane.conf");
    }

    static bool holds(const std::string& text, const std::string& line)
    {
        // Newlines on both sides make this match a whole line, so "Locale=1" does not match
        // "Locale=156"; a file's first line cannot match, but that line is the [Settings] header.
        return text.find("\n" + line + "\n") != std::string::npos;
    }

    ConfigSandbox sandbox;
    ModalDriver user;
    // Built from sandbox.root(), so it relies on sandbox being declared, and therefore
    // constructed, first.
    const ArgumentRecorder restarted{sandbox.root() / "Orvane", sandbox.root() / "restart-args.txt"};
    MainFrame* frame = nullptr;
};

TEST_F(SettingsFlowTest, OptionsShowTheSettingsAndCancelChangesNothing)
{
    // Every value the dialog shows gets a non-default value, so the checks prove that the dialog
    // reads the frame's settings.
    frame->settings().setNumber(SettingKey::Locale, 156);
    frame->settings().setNumber(SettingKey::SurfClrR, 10);
    frame->settings().setNumber(SettingKey::SurfClrG, 20);
    frame->settings().setNumber(SettingKey::SurfClrB, 30);
    frame->settings().setNumber(SettingKey::UseRotationCenter, 0);
    frame->settings().setNumber(SettingKey::MoveToOrigin, 1);
    frame->UpdateWindowUI();
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(MainFrame::ID_OPTIONS));

    user.then([](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Settings dialog");
        EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
        EXPECT_GE(dialog.GetSize().x, 290);
        EXPECT_GE(dialog.GetSize().y, 170);
        // Nothing is cut off, whatever the desktop's fonts.
        const wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        ASSERT_NE(dialog.FindWindow(wxID_OK), nullptr);
        // The Cancel button's rectangle must lie inside the client area, and OK must sit to the
        // left of Cancel.
        EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(cancel->GetRect()));
        EXPECT_LT(dialog.FindWindow(wxID_OK)->GetPosition().x, cancel->GetPosition().x);

        CommonSettPanel& panel = panelOf(dialog);
        const wxChoice& languages = panel.language().choice();
        ASSERT_EQ(languages.GetCount(), 3u);
        EXPECT_EQ(languages.GetString(0), "System default");
        EXPECT_EQ(languages.GetString(1), "Russian");
        EXPECT_EQ(languages.GetString(2), "English (US)");
        // Locale 156, set above, shows as row 1, Russian.
        EXPECT_EQ(languages.GetSelection(), 1);
        EXPECT_EQ(panel.colourPicker().GetColour(), wxColour(10, 20, 30));
        EXPECT_FALSE(panel.rotationCentreBox().GetValue());
        EXPECT_TRUE(panel.moveToOriginBox().GetValue());
        EXPECT_EQ(panel.rotationCentreBox().GetLabel(), "Auto set rotation center at open");
        EXPECT_EQ(panel.moveToOriginBox().GetLabel(), "Automatically move model to origin");
        EXPECT_EQ(panel.defaultViewerButton().GetLabel(), "...");

        OrvaneTests::pick(panel.colourPicker(), wxColour(1, 2, 3));
        OrvaneTests::tick(panel.rotationCentreBox(), true);
        OrvaneTests::select(panel.language().choice(), 2);
        // Edits made before Cancel must leave no trace: no question, unchanged settings and no
        // config file written.
        ModalDriver::press(dialog, wxID_CANCEL);
    });
    chooseOptions();

    EXPECT_EQ(user.shown(), std::vector<std::string>{"Settings dialog"});
    EXPECT_TRUE(user.messages().empty());
    EXPECT_EQ(setting(SettingKey::SurfClrR), 10);
    EXPECT_EQ(setting(SettingKey::UseRotationCenter), 0);
    EXPECT_EQ(setting(SettingKey::Locale), 156);
    EXPECT_FALSE(fs::exists(sandbox.userFolder() / "Zantor Group/Orvane.conf"));
}

TEST_F(SettingsFlowTest, UnknownLanguageStartsWithoutAChoiceAndFallsBackToTheSystemLanguage)
{
    // 42 matches no row, so nothing is selected; OK then stores 0 and logs one warning that names
    // the old id.
    frame->settings().setNumber(SettingKey::Locale, 42);
    LogCatcher log;
    int selection = 0;
    user.then([&selection](wxDialog& dialog) {
        selection = panelOf(dialog).language().choice().GetSelection();
        ModalDriver::press(dialog, wxID_OK);
    });
    chooseOptions();

    EXPECT_EQ(selection, wxNOT_FOUND);
    EXPECT_EQ(setting(SettingKey::Locale), 0);
    ASSERT_EQ(log.count(wxLOG_Warning), 1u);
    EXPECT_EQ(log.entries()[0].text, "Set system default language. Settings lacale id was set to 42");
    EXPECT_TRUE(user.messages().empty());
    EXPECT_TRUE(holds(stored(), "Locale=0"));
}

// One pass through the dialog from English (US): the chosen language row and the answers to
// the questions that follow.
struct LanguageCase
{
    const char* name;
    // Index in the language choice: 0 system default, 1 Russian, 2 English (US), as the first test
    // checks.
    int row;
    // Button ids for the message boxes, in the order the boxes appear.
    std::vector<int> answers;
    std::vector<std::string> questions;
    // The Locale expected in the saved file and, when there is no restart, in the frame.
    int locale;
    // Whether the frame should close and the recorder's program be started.
    bool restarts;
};

// Lets gtest print a failing case by its name.
void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << c.name;
}

class LanguageChoiceTest : public SettingsFlowTest, public testing::WithParamInterface<LanguageCase>
{
};

TEST_P(LanguageChoiceTest, ColourAndChecksApplyWhateverHappensToTheLanguage)
{
    const LanguageCase& c = GetParam();
    // Every case starts from 58, the locale shown as row 2, so choosing row 2 is no change and
    // asks nothing.
    frame->settings().setNumber(SettingKey::Locale, 58);
    for (int answer : c.answers)
        user.answer(answer);
    user.then([&c](wxDialog& dialog) {
        CommonSettPanel& panel = panelOf(dialog);
        OrvaneTests::pick(panel.colourPicker(), wxColour(1, 2, 3));
        OrvaneTests::tick(panel.rotationCentreBox(), false);
        OrvaneTests::tick(panel.moveToOriginBox(), false);
        OrvaneTests::select(panel.language().choice(), c.row);
        ModalDriver::press(dialog, wxID_OK);
    });
    chooseOptions();
    settle();

    std::vector<std::string> asked;
    for (const auto& message : user.messages()) {
        asked.push_back(message.text);
        EXPECT_EQ(message.caption, "Info");
    }
    EXPECT_EQ(asked, c.questions);
    const std::string saved = stored();
    for (const char* line :
         {"SurfClrR=1", "SurfClrG=2", "SurfClrB=3", "UseRotationCenter=0", "MoveToOrigin=0"})
        EXPECT_TRUE(holds(saved, line)) << line;
    EXPECT_TRUE(holds(saved, "Locale=" + std::to_string(c.locale)));
    // LanguageChange becomes 1 whenever the stored locale differs from 58, even when the restart
    // is put off.
    EXPECT_TRUE(holds(saved, c.locale == 58 ? "LanguageChange=0" : "LanguageChange=1"));

    if (c.restarts) {
        EXPECT_EQ(frame, nullptr);
        // Started again with no arguments; the old instance stored an empty layout.
        EXPECT_EQ(restarted.awaitRecord(), "\n");
        EXPECT_TRUE(holds(saved, "PanesPerspective="));
        return;
    }
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(setting(SettingKey::Locale), c.locale);
    // Gives a late restart time to leave a record before the check that none was made.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(restarted.recorded());
}

// The four paths: same row asks nothing; No keeps 58; Yes then No stores 156 without restarting;
// Yes twice stores 0 and restarts.
INSTANTIATE_TEST_SUITE_P(
    Answers, LanguageChoiceTest,
    testing::Values(
        LanguageCase{"SameLanguageAsksNothing", 2, {}, {}, 58, false},
        LanguageCase{"NoKeepsTheLanguage", 1, {wxID_NO}, {changeQuestion}, 58, false},
        LanguageCase{"YesThenLater", 1, {wxID_YES, wxID_NO}, {changeQuestion, restartQuestion}, 156, false},
        LanguageCase{"YesThenRestart", 0, {wxID_YES, wxID_YES}, {changeQuestion, restartQuestion}, 0, true}),
    [](const testing::TestParamInfo<LanguageCase>& test) { return std::string(test.param.name); });

TEST_F(SettingsFlowTest, ARestartThatCannotStartIsReported)
{
    // A program path under a folder that does not exist cannot start; the frame still closes, and
    // a third message follows the two questions.
    frame->setOwnProgram((sandbox.root() / "missing/Orvane").string());
    user.answer(wxID_YES);
    user.answer(wxID_YES);
    user.then([](wxDialog& dialog) {
        OrvaneTests::select(panelOf(dialog).language().choice(), 1);
        ModalDriver::press(dialog, wxID_OK);
    });
    chooseOptions();
    settle();

    EXPECT_EQ(frame, nullptr);
    ASSERT_EQ(user.messages().size(), 3u);
    EXPECT_EQ(user.messages()[2].text, "Orvane could not be started again. Please start it yourself.");
    // The new locale was saved before the restart was tried.
    EXPECT_TRUE(holds(stored(), "Locale=156"));
}

TEST_F(SettingsFlowTest, FailedSaveIsReported)
{
    // A file where the settings folder should be makes every save fail.
    ConfigSandbox::writeFile(sandbox.userFolder() / "Zantor Group", "not a folder");
    // OK with no edits still saves, so the save error is the only message.
    user.then([](wxDialog& dialog) { ModalDriver::press(dialog, wxID_OK); });
    chooseOptions();

    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].caption, "Save conf failed");
    // rfind at position 0 checks the prefix; the path inside the parentheses is left unchecked.
    EXPECT_EQ(user.messages()[0].text.rfind("Can't save demo's configuration file (", 0), 0u);
    EXPECT_EQ(user.messages()[0].text.back(), ')');
}

TEST_F(SettingsFlowTest, SurfaceListFollowsTheDefaultColourAndTheRotationCentreChoice)
{
    niTypes::niPolySurface surface;
    surface.vertices() = {{40, 0, 0}, {42, 0, 0}, {40, 2, 0}};
    surface.triangles() = {{0, 1, 2}};
    const fs::path path = sandbox.root() / "triangle.ply";
    ASSERT_TRUE(niTypes::saveSurface(surface, path.string()));
    // With unique colours off, the surface uses the default colour that the dialog's picker
    // changes.
    frame->settings().setNumber(SettingKey::RenderSurfacesInUniqueColors, 0);
    frame->openFiles(wxArrayString(1, std::vector<wxString>{wxString(path.string())}.data()), false);
    ASSERT_EQ(frame->surfaceList().entries().size(), 1u);
    // A reference into the render context, so the values read after the dialog are the current
    // ones.
    const auto& centre = frame->view().getRenderContext().pickedPoint;
    // Opening placed the rotation centre near the triangle, which spans x 40 to 42.
    ASSERT_GT(centre.x, 39.0f);

    user.then([](wxDialog& dialog) {
        OrvaneTests::pick(panelOf(dialog).colourPicker(), wxColour(1, 2, 3));
        OrvaneTests::tick(panelOf(dialog).rotationCentreBox(), false);
        ModalDriver::press(dialog, wxID_OK);
    });
    chooseOptions();

    const std::array<int, 3> expected{{1, 2, 3}};
    EXPECT_EQ(frame->surfaceList().entries()[0].renderer->surfaceColour(), expected);
    // Turning the rotation-centre option off must move the picked point to the origin.
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
}

} // namespace
