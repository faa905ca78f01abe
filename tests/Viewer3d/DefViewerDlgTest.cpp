/*
 * Tests the dialog that makes the program the desktop's default viewer for OBJ, PLY, STL and VRML
 * files. One process-wide DesktopFolders points HOME and the XDG variables at a scratch folder.
 * Before each test, SetUp writes a competing "other.desktop" entry and the user's mimeapps.list,
 * and most tests then install the program's own entry from the source template. A ModalDriver step
 * runs once the modal dialog shows, ticks boxes through ControlInput and presses a button. The
 * tests then check the outcome in the mimeapps files and through
 * Zantor::Platform::defaultApplicationFor.
 */
#include "Viewer3d/Gui/Dialogs/DefViewerDlg.h"
#include "Viewer3d/Gui/Dialogs/SettingsDlg.h"
#include "Viewer3d/Gui/Panels/CommonSettPanel.h"
#include "Viewer3d/Utils/Settings/SettingsRecord.h"
#include "platform/wx/DefaultApplications.h"
#include "tests/Viewer3d/ControlInput.h"
#include "tests/Viewer3d/LogCatcher.h"
#include "tests/Viewer3d/ModalDriver.h"
#include "tests/Viewer3d/RuntimeFolder.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

using OrvaneTests::ConfigSandbox;
using OrvaneTests::LogCatcher;
using OrvaneTests::ModalDriver;
using Zantor::Viewer3d::Gui::Dialogs::DefViewerDlg;
namespace fs = std::filesystem;

namespace {

// The desktop's folders of this test program. The desktop library reads them once per process,
// so they are set before the program starts its toolkit.
class DesktopFolders
{
  public:
    // XDG_DATA_HOME is the parent of applications(), so desktop entries are looked up in
    // root/data/applications; XDG_CURRENT_DESKTOP "Test" is what makes test-mimeapps.list the
    // desktop-specific list.
    DesktopFolders()
    {
        setenv("HOME", (root() / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", applications().parent_path().c_str(), 1);
        setenv("XDG_DATA_DIRS", (root() / "system").c_str(), 1);
        setenv("XDG_CONFIG_HOME", config().c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root() / "system-config").c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "Test", 1);
        fs::create_directories(applications());
        fs::create_directories(config());
    }

    fs::path applications() const { return root() / "data/applications"; }
    fs::path config() const { return root() / "config"; }
    fs::path mimeapps() const { return config() / "mimeapps.list"; }
    // The system's lists, read after the user's.
    fs::path systemMimeapps() const { return root() / "system-config/mimeapps.list"; }
    // The list kept in the system data folder's applications directory, the last of the lists
    // consulted.
    fs::path systemApplicationsMimeapps() const { return root() / "system/applications/mimeapps.list"; }
    // The user's list for the current desktop only, which comes first.
    fs::path desktopMimeapps() const { return config() / "test-mimeapps.list"; }

  private:
    const fs::path& root() const { return m_folder.path(); }

    // Owns the scratch folder whose path every accessor builds on; it lives as long as the global
    // below.
    OrvaneTests::ScratchFolder m_folder{"orvane-desktop"};
};

// A global, so its constructor runs during static initialisation, before main and before any test
// or toolkit code.
const DesktopFolders desktop;

// The lists written below name the entry "orvane.desktop" literally, so the tests rely on this id
// being that file name.
const char* const ours = DefViewerDlg::kDesktopId;

// The user's associations before each test: STL files open with this program, OBJ files with
// another one.
const char* const startingAssociations = "[Default Applications]\n"
                                         "model/stl=orvane.desktop\n"
                                         "model/obj=other.desktop\n";

// The inode is kept besides the text so that replacing the file, for example by renaming a new
// copy over it, counts as a change even when the text is identical.
struct FileState
{
    ino_t inode = 0;
    std::string text;
    bool operator==(const FileState& other) const { return inode == other.inode && text == other.text; }
};

// A missing file gives inode 0 and empty text, so "absent" compares equal only to another absent
// file.
FileState stateOf(const fs::path& path)
{
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {status.st_ino, ConfigSandbox::readFile(path)};
}

class DefViewerDlgTest : public testing::Test
{
  protected:
    // other.desktop claims all four types, so the desktop always has another program for them; the
    // user's list is reset to startingAssociations.
    void SetUp() override
    {
        ConfigSandbox::writeFile(desktop.applications() / "other.desktop",
                                 "[Desktop Entry]\nType=Application\nName=Other\nExec=true %F\n"
                                 "MimeType=model/obj;model/stl;model/x-ply;model/vrml;\n");
        ConfigSandbox::writeFile(desktop.mimeapps(), startingAssociations);
    }

    // Our desktop entry as the install provides it, naming the built program.
    static void installOurEntry()
    {
        // ORVANE_SOURCE_DIR must be set in the environment; an ASSERT in this helper ends only the
        // helper, not the calling test.
        const char* source = std::getenv("ORVANE_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::string entry = ConfigSandbox::readFile(fs::path(source) / "resources/desktop/orvane.desktop.in");
        // Only the first placeholder is replaced, with the built program's path, so the entry's
        // Exec names a runnable program.
        const std::string placeholder = "@ORVANE_INSTALLED_PROGRAM@";
        const size_t at = entry.find(placeholder);
        ASSERT_NE(at, std::string::npos);
        entry.replace(at, placeholder.size(), OrvaneTests::runtimeFolder() + "/Orvane");
        ConfigSandbox::writeFile(desktop.applications() / ours, entry);
    }

    // Shows the dialog, in which step works the check boxes and presses a button; the dialog's
    // result.
    int showDialog(std::function<void(DefViewerDlg&)> step)
    {
        // The step is queued before the dialog exists and runs once ShowModal shows it; the
        // reference dynamic_cast throws if some other dialog is shown.
        user.then([step](wxDialog& dialog) { step(dynamic_cast<DefViewerDlg&>(dialog)); });
        DefViewerDlg dialog(nullptr);
        // Blocks until the step presses a button and returns that button's id.
        return dialog.ShowModal();
    }

    // Looks the box up by its label; a missing box fails here with the label instead of crashing
    // on a null pointer.
    static void tick(DefViewerDlg& dialog, const char* label, bool checked)
    {
        wxCheckBox* box = dialog.checkBox(label);
        ASSERT_NE(box, nullptr) << label;
        OrvaneTests::tick(*box, checked);
    }

    ModalDriver user;
};

TEST_F(DefViewerDlgTest, ChecksTheTypesThatOpenWithUsInTwoRowsOfTwo)
{
    installOurEntry();
    showDialog([](DefViewerDlg& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Set as default viewer");
        EXPECT_FALSE(dialog.notInstalledText().IsShown());
        // Only STL starts ticked, because startingAssociations makes orvane.desktop its default
        // and gives OBJ to other.desktop.
        const std::pair<const char*, bool> expected[] = {
            {"*.obj", false}, {"*.ply", false}, {"*.stl", true}, {"*.wrl", false}};
        for (const auto& [label, checked] : expected) {
            ASSERT_NE(dialog.checkBox(label), nullptr) << label;
            EXPECT_EQ(dialog.checkBox(label)->GetValue(), checked) << label;
            EXPECT_TRUE(dialog.checkBox(label)->IsEnabled()) << label;
        }
        // Two rows of two: OBJ and PLY share the top row, STL and WRL the row below, with OBJ
        // above STL and PLY above WRL.
        const wxPoint obj = dialog.checkBox("*.obj")->GetPosition();
        const wxPoint ply = dialog.checkBox("*.ply")->GetPosition();
        const wxPoint stl = dialog.checkBox("*.stl")->GetPosition();
        const wxPoint wrl = dialog.checkBox("*.wrl")->GetPosition();
        EXPECT_EQ(obj.y, ply.y);
        EXPECT_LT(obj.x, ply.x);
        EXPECT_EQ(obj.x, stl.x);
        EXPECT_LT(obj.y, stl.y);
        EXPECT_EQ(stl.y, wrl.y);
        EXPECT_EQ(ply.x, wrl.x);
        ModalDriver::press(dialog, wxID_CANCEL);
    });
    // Cancel leaves the user's list byte for byte as SetUp wrote it.
    EXPECT_EQ(ConfigSandbox::readFile(desktop.mimeapps()), startingAssociations);
}

// What the user does in the dialog and the defaults afterwards, read back through the desktop
// and from the user's list.
struct ChoiceCase
{
    // Used only as the test's name.
    const char* name;
    // Boxes ticked or unticked in this order before the button is pressed.
    std::vector<std::pair<const char*, bool>> ticks;
    int button;
    // MIME type and the desktop id expected to be its default afterwards, both through the desktop
    // and as a line in the user's list.
    std::vector<std::pair<const char*, const char*>> defaults;
    // Whether the user's list is expected to change in text or inode.
    bool rewritten;
};

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefViewerChoiceTest : public DefViewerDlgTest, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(DefViewerChoiceTest, OkChangesOnlyWhatTheUserChanged)
{
    const ChoiceCase& c = GetParam();
    installOurEntry();
    // Taken after installOurEntry, so only writes made by the dialog count as a rewrite.
    const FileState before = stateOf(desktop.mimeapps());
    showDialog([&c](DefViewerDlg& dialog) {
        for (const auto& [label, checked] : c.ticks)
            tick(dialog, label, checked);
        ModalDriver::press(dialog, c.button);
    });

    const std::string list = ConfigSandbox::readFile(desktop.mimeapps());
    for (const auto& [type, application] : c.defaults) {
        EXPECT_EQ(Zantor::Platform::defaultApplicationFor(type), application) << type;
        const std::string line = std::string(type) + "=" + application;
        EXPECT_NE(list.find(line), std::string::npos) << line << " in\n" << list;
    }
    // STL files stay ours exactly where the case says so.
    const bool stlOurs = std::find(c.defaults.begin(), c.defaults.end(), std::make_pair("model/stl", ours)) !=
                         c.defaults.end();
    EXPECT_EQ(list.find("model/stl=orvane.desktop") != std::string::npos, stlOurs);
    EXPECT_EQ(Zantor::Platform::defaultApplicationFor("model/stl") == ours, stlOurs);
    // NothingChangedRewritesNothing ticks STL (already ticked) and unticks OBJ (already unticked),
    // so OK must leave the file with the same inode and text.
    EXPECT_EQ(!(stateOf(desktop.mimeapps()) == before), c.rewritten);
}

INSTANTIATE_TEST_SUITE_P(Choices, DefViewerChoiceTest,
                         testing::Values(ChoiceCase{"CheckingMakesUsTheDefault",
                                                    {{"*.ply", true}, {"*.wrl", true}},
                                                    wxID_OK,
                                                    {{"model/x-ply", ours},
                                                     {"model/vrml", ours},
                                                     {"model/stl", ours},
                                                     {"model/obj", "other.desktop"}},
                                                    true},
                                         ChoiceCase{"NothingChangedRewritesNothing",
                                                    {{"*.stl", true}, {"*.obj", false}},
                                                    wxID_OK,
                                                    {{"model/stl", ours}, {"model/obj", "other.desktop"}},
                                                    false},
                                         ChoiceCase{"UncheckingOursGivesTheTypeUp",
                                                    {{"*.stl", false}},
                                                    wxID_OK,
                                                    {{"model/obj", "other.desktop"}},
                                                    true},
                                         ChoiceCase{"CancelChangesNothing",
                                                    {{"*.ply", true}, {"*.stl", false}},
                                                    wxID_CANCEL,
                                                    {{"model/stl", ours}, {"model/obj", "other.desktop"}},
                                                    false}),
                         [](const testing::TestParamInfo<ChoiceCase>& test) {
                             // Uses each case's name as the test name, as in
                             // Choices/DefViewerChoiceTest.OkChangesOnlyWhatTheUserChanged/CancelChangesNothing.
                             return std::string(test.param.name);
                         });

// A box is ticked when a list chooses us as the type's default, the user's lists before the
// system's; the desktop falling back to us, as one program among those that take the type, is
// no choice.
TEST_F(DefViewerDlgTest, ATypeIsCheckedOnlyWhereWeAreTheChosenDefault)
{
    installOurEntry();
    struct ListCase
    {
        const char* name;
        const char* user;
        const char* system;
        const char* systemApplications;
        bool checked;
    };
    // missing.desktop is not installed, so the next id in the list is the one chosen; an Added
    // Associations line is no default; the user's other.desktop outranks the system's choice of
    // us.
    const ListCase cases[] = {
        {"ChosenByTheUser", "[Default Applications]\nmodel/stl=orvane.desktop\n", "", "", true},
        {"FirstInstalledOfTheList", "[Default Applications]\nmodel/stl=missing.desktop;orvane.desktop;\n", "",
         "", true},
        {"OnlyAddedForTheType", "[Added Associations]\nmodel/stl=orvane.desktop;\n", "", "", false},
        {"ChosenByTheSystem", "", "[Default Applications]\nmodel/stl=orvane.desktop\n", "", true},
        {"ChosenInTheApplicationsFolder", "", "", "[Default Applications]\nmodel/stl=orvane.desktop\n", true},
        {"TheUsersChoiceComesFirst", "[Default Applications]\nmodel/stl=other.desktop\n",
         "[Default Applications]\nmodel/stl=orvane.desktop\n", "", false},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigSandbox::writeFile(desktop.mimeapps(), c.user);
        ConfigSandbox::writeFile(desktop.systemMimeapps(), c.system);
        ConfigSandbox::writeFile(desktop.systemApplicationsMimeapps(), c.systemApplications);
        // Starts opposite to the expected value, so a step that never runs fails the check.
        bool checked = !c.checked;
        showDialog([&checked](DefViewerDlg& dialog) {
            checked = dialog.checkBox("*.stl")->GetValue();
            ModalDriver::press(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(checked, c.checked);
    }
    // The system lists are removed so that later tests see only the user's lists.
    fs::remove(desktop.systemMimeapps());
    fs::remove(desktop.systemApplicationsMimeapps());
}

// Unticking takes our entry out of the type's default and nothing else: other programs'
// associations of the type, added or removed, and the other types stay as they were.
TEST_F(DefViewerDlgTest, UncheckingKeepsEveryOtherAssociationOfTheType)
{
    installOurEntry();
    // Sections that must come through untouched, including our entry among STL's added
    // associations.
    const std::string others = "[Added Associations]\n"
                               "model/stl=other.desktop;orvane.desktop;\n"
                               "\n"
                               "[Removed Associations]\n"
                               "model/stl=foo.desktop;\n"
                               "\n"
                               "[Default Applications]\n";
    ConfigSandbox::writeFile(desktop.mimeapps(),
                             others + "model/stl=orvane.desktop\nmodel/obj=other.desktop\n");
    ConfigSandbox::writeFile(desktop.desktopMimeapps(), "[Default Applications]\n"
                                                        "model/stl=orvane.desktop;other.desktop;\n");
    showDialog([](DefViewerDlg& dialog) {
        EXPECT_TRUE(dialog.checkBox("*.stl")->GetValue());
        tick(dialog, "*.stl", false);
        ModalDriver::press(dialog, wxID_OK);
    });
    // Both lists lose only our id for STL; the desktop-specific list, which is read first, keeps
    // other.desktop as the default.
    EXPECT_EQ(ConfigSandbox::readFile(desktop.mimeapps()), others + "model/obj=other.desktop\n");
    EXPECT_EQ(ConfigSandbox::readFile(desktop.desktopMimeapps()), "[Default Applications]\n"
                                                                  "model/stl=other.desktop;\n");
    // Reopening shows the box unticked, because no list chooses us any more.
    showDialog([](DefViewerDlg& dialog) {
        EXPECT_FALSE(dialog.checkBox("*.stl")->GetValue());
        ModalDriver::press(dialog, wxID_CANCEL);
    });
}

TEST_F(DefViewerDlgTest, CheckingReplacesTheUsersChoiceForThisDesktopOnly)
{
    installOurEntry();
    ConfigSandbox::writeFile(desktop.desktopMimeapps(), "[Default Applications]\n"
                                                        "model/x-ply=other.desktop\n"
                                                        "model/vrml=other.desktop\n");
    showDialog([](DefViewerDlg& dialog) {
        EXPECT_FALSE(dialog.checkBox("*.ply")->GetValue());
        tick(dialog, "*.ply", true);
        ModalDriver::press(dialog, wxID_OK);
    });
    // PLY becomes ours while VRML keeps other.desktop; the PLY line is taken out of the
    // desktop-specific list, which would otherwise still override the choice.
    EXPECT_EQ(Zantor::Platform::defaultApplicationFor("model/x-ply"), ours);
    EXPECT_EQ(Zantor::Platform::defaultApplicationFor("model/vrml"), "other.desktop");
    EXPECT_EQ(ConfigSandbox::readFile(desktop.desktopMimeapps()),
              "[Default Applications]\nmodel/vrml=other.desktop\n");
}

TEST_F(DefViewerDlgTest, ATypeThatCannotBeWrittenIsReportedAndTheOthersStillAre)
{
    installOurEntry();
    // A file in place of the user's configuration folder: nothing can be written there.
    fs::remove_all(desktop.config());
    // With a file where the configuration folder should be, every write of a list fails.
    ConfigSandbox::writeFile(desktop.config(), "not a folder");
    LogCatcher log;
    const int result = showDialog([](DefViewerDlg& dialog) {
        tick(dialog, "*.ply", true);
        tick(dialog, "*.wrl", true);
        ModalDriver::press(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // One error for each ticked type, in tick order; the dialog still closes with OK, so a failure
    // for one type does not stop the next.
    ASSERT_EQ(log.count(wxLOG_Error), 2u);
    EXPECT_EQ(log.entries()[0].text.rfind("Can't make Orvane the default viewer of .ply files (", 0), 0u);
    EXPECT_EQ(log.entries()[1].text.rfind("Can't make Orvane the default viewer of .wrl files (", 0), 0u);
}

TEST_F(DefViewerDlgTest, WithoutOurDesktopEntryItSaysSoAndWritesNothing)
{
    // Without the user's list, its absence afterwards shows that nothing was written.
    fs::remove(desktop.mimeapps());
    wxString message;
    showDialog([&message](DefViewerDlg& dialog) {
        EXPECT_TRUE(dialog.notInstalledText().IsShown());
        message = dialog.notInstalledText().GetLabel();
        for (const char* label : {"*.obj", "*.ply", "*.stl", "*.wrl"}) {
            EXPECT_FALSE(dialog.checkBox(label)->IsEnabled()) << label;
            EXPECT_FALSE(dialog.checkBox(label)->GetValue()) << label;
        }
        // Even a box ticked behind the dialog's back is not written.
        OrvaneTests::tick(*dialog.checkBox("*.ply"), true);
        ModalDriver::press(dialog, wxID_OK);
    });
    // The label is wrapped over lines, so newlines are turned into spaces before comparing.
    message.Replace("\n", " ");
    EXPECT_EQ(message, "Orvane is not installed on this computer, so it cannot become the default viewer. "
                       "Install it and try again.");
    EXPECT_FALSE(fs::exists(desktop.mimeapps()));
}

TEST_F(DefViewerDlgTest, TheSettingsPanelOpensIt)
{
    installOurEntry();
    Zantor::Viewer3d::Utils::Settings::SettingsRecord settings;
    // The outer step queues the viewer dialog's step before clicking, because the click opens that
    // dialog modally inside ProcessWindowEvent; once it closes, the outer step cancels the
    // settings dialog.
    user.then([this](wxDialog& dialog) {
        auto& panel = dynamic_cast<Zantor::Viewer3d::Gui::Dialogs::SettingsDlg&>(dialog).panel();
        user.then([](wxDialog& viewer) {
            tick(dynamic_cast<DefViewerDlg&>(viewer), "*.ply", true);
            ModalDriver::press(viewer, wxID_OK);
        });
        wxCommandEvent click(wxEVT_BUTTON, panel.defaultViewerButton().GetId());
        click.SetEventObject(&panel.defaultViewerButton());
        panel.defaultViewerButton().ProcessWindowEvent(click);
        ModalDriver::press(dialog, wxID_CANCEL);
    });
    Zantor::Viewer3d::Gui::Dialogs::SettingsDlg dialog(nullptr, settings, "Settings dialog",
                                                       wxSize(290, 170));
    dialog.ShowModal();

    // shown() lists the titles of the modal dialogs in the order they appeared.
    EXPECT_EQ(user.shown(), (std::vector<std::string>{"Settings dialog", "Set as default viewer"}));
    // The viewer dialog's OK took effect even though the settings dialog around it was cancelled.
    EXPECT_EQ(Zantor::Platform::defaultApplicationFor("model/x-ply"), ours);
}

} // namespace
