/*
 * Drives the AOP export settings dialog through a main frame that holds one triangle surface.
 * Saving that surface as .aop opens the dialog, and a ModalDriver plays the user inside the save
 * call. The tests check the dialog's layout and its shown values, and what the frame's settings
 * hold after OK or Cancel. Every run expects the save to write no file.
 */
#include "Viewer3d/Gui/Dialogs/wiAopSettingsDlg.h"
#include "Viewer3d/Gui/Widgets/RegisterWindow.h"
#include "Viewer3d/MainFrame.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/Viewer3d/ModalDriver.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <vector>

using OrvaneTests::ConfigSandbox;
using OrvaneTests::ModalDriver;
using Zantor::Viewer3d::MainFrame;
using Zantor::Viewer3d::Gui::Dialogs::wiAopSettingsDlg;
using Zantor::Viewer3d::Utils::Settings::SettingKey;
namespace fs = std::filesystem;

namespace {

// The reference dynamic_cast throws std::bad_cast, failing the test, when the driven dialog is not
// the AOP settings dialog.
wxPropertyGrid& gridOf(wxDialog& dialog)
{
    return dynamic_cast<wiAopSettingsDlg&>(dialog).grid();
}

// Types text into the grid's editor of a property, as the user would; the value counts once
// the editor is left or OK is pressed.
void type(wxPropertyGrid& grid, const char* path, const wxString& text)
{
    // Selecting with focus opens the property's text editor, which GetEditorControl returns next.
    // A failed ASSERT here leaves only this helper, not the calling test.
    ASSERT_TRUE(grid.SelectProperty(path, true)) << path;
    auto* editor = dynamic_cast<wxTextCtrl*>(grid.GetEditorControl());
    ASSERT_NE(editor, nullptr) << path;
    editor->SetValue(text);
}

// A main frame with one surface in its list, and a target folder for saving it.
class AopSettingsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        frame = new MainFrame(nullptr, "Orvane beta for Windows", wxDefaultPosition, wxSize(700, 600));
        frame->Show();
        niTypes::niPolySurface surface;
        surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        surface.triangles() = {{0, 1, 2}};
        const fs::path path = sandbox.root() / "triangle.ply";
        ASSERT_TRUE(niTypes::saveSurface(surface, path.string()));
        frame->openFiles(wxArrayString(1, std::vector<wxString>{wxString(path.string())}.data()), false);
        ASSERT_EQ(frame->surfaceList().entries().size(), 1u);
    }

    void TearDown() override
    {
        // Close(true) forces the frame shut. Pending events and idle processing then let wx delete
        // it before the fixture's sandbox goes away.
        frame->Close(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }

    // Saves the surface as "x.aop" and tells whether anything was written.
    bool saveAsAop()
    {
        const fs::path target = sandbox.root() / "x.aop";
        const bool saved = frame->surfaceList().saveAs(0, wxString(target.string()));
        // Checked on both OK and Cancel: no run here may leave the file behind.
        EXPECT_FALSE(fs::exists(target));
        return saved;
    }

    int setting(SettingKey key) const { return frame->settings().number(key); }

    ConfigSandbox sandbox;
    ModalDriver user;
    MainFrame* frame = nullptr;
};

TEST_F(AopSettingsTest, SavingAsAopShowsTheSettingsAndOkStoresThemClamped)
{
    // Width 1 and quality 150 are shown as stored, but OK stores them as 3 and 100; height 7 and
    // cut edges 1 stay.
    frame->settings().setNumber(SettingKey::AopSizeX, 1);
    frame->settings().setNumber(SettingKey::AopSizeY, 7);
    frame->settings().setNumber(SettingKey::AopEdgeQuality, 150);
    frame->settings().setNumber(SettingKey::AopCutEdges, 1);

    // The checks and the button press below run when the save shows the dialog, inside saveAsAop.
    user.then([](wxDialog& dialog) {
        // The dialog has no parent window, although the frame opened it.
        EXPECT_EQ(dialog.GetParent(), nullptr);
        EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
        EXPECT_GE(dialog.GetSize().x, 270);
        EXPECT_GE(dialog.GetSize().y, 340);
        const wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        // The Cancel button must lie wholly inside the client area, not cut off by the dialog's
        // size.
        EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(cancel->GetRect()));
        bool cautionShown = false;
        for (const wxWindow* child : dialog.GetChildren()) {
            // Not wxDynamicCast: it static_casts to the class first, which is undefined for
            // the children that are not static texts.
            const auto* text = dynamic_cast<const wxStaticText*>(child);
            wxString label = text ? text->GetLabel() : wxString();
            // The text is wrapped at line ends.
            label.Replace("\n", " ");
            if (label == "Caution! AOP format requires model to be placed in the origin of coordinates and "
                         "aligned along OY axis.") {
                cautionShown = true;
                EXPECT_EQ(text->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
            }
        }
        EXPECT_TRUE(cautionShown);

        wxPropertyGrid& grid = gridOf(dialog);
        struct Shown
        {
            const char* path;
            const char* value;
            const char* helpStart;
        };
        // Each property's shown value and the start of its help text. Entries under the Filter
        // category are reached by category-qualified names.
        const Shown shown[] = {
            {"Width", "1", "Number of cells in each slice"},
            {"Height", "7", "Number of slices in cylinder"},
            {"Interpolate holes", "False", "Interpolate cells in places"},
            {"Filter.Cut top and bottom", "True", "Cut top and bottom of model"},
            {"Filter.Quality factor", "150", "Percentage of valid cells"},
        };
        for (const Shown& s : shown) {
            wxPGProperty* property = grid.GetPropertyByName(s.path);
            ASSERT_NE(property, nullptr) << s.path;
            EXPECT_EQ(property->GetValueAsString(), s.value) << s.path;
            EXPECT_TRUE(property->GetHelpString().StartsWith(s.helpStart)) << s.path;
        }
        EXPECT_TRUE(grid.GetPropertyByName("Filter")->IsCategory());
        EXPECT_EQ(grid.GetPropertyByName("Filter.Quality factor")->GetParent(),
                  grid.GetPropertyByName("Filter"));
        ModalDriver::press(dialog, wxID_OK);
    });
    EXPECT_FALSE(saveAsAop());

    // Exactly one modal dialog was shown during the save, named by its title.
    EXPECT_EQ(user.shown(), std::vector<std::string>{"AOP export settings"});
    EXPECT_EQ(setting(SettingKey::AopSizeX), 3);
    EXPECT_EQ(setting(SettingKey::AopSizeY), 7);
    EXPECT_EQ(setting(SettingKey::AopEdgeQuality), 100);
    EXPECT_EQ(setting(SettingKey::AopCutEdges), 1);
    // Never set in this test, so it is stored as 0, matching the "False" shown.
    EXPECT_EQ(setting(SettingKey::AopInterpolateHoles), 0);
}

TEST_F(AopSettingsTest, EditedValuesAreStoredOnOkAndDroppedOnCancel)
{
    // Both runs make the same edits and differ only in the button that ends them.
    const auto edit = [](int button) {
        return [button](wxDialog& dialog) {
            wxPropertyGrid& grid = gridOf(dialog);
            type(grid, "Width", "40");
            // After OK, -5 is stored as 3, the same lower bound that width gets.
            type(grid, "Height", "-5");
            type(grid, "Filter.Quality factor", "55");
            grid.ChangePropertyValue("Interpolate holes", true);
            grid.ChangePropertyValue("Filter.Cut top and bottom", true);
            // Still in the quality factor's editor when the button is pressed.
            type(grid, "Filter.Quality factor", "-20");
            ModalDriver::press(dialog, button);
        };
    };
    user.then(edit(wxID_CANCEL));
    EXPECT_FALSE(saveAsAop());
    // Cancel leaves the values the frame started with: width 100, quality 80, interpolation off.
    EXPECT_EQ(setting(SettingKey::AopSizeX), 100);
    EXPECT_EQ(setting(SettingKey::AopEdgeQuality), 80);
    EXPECT_EQ(setting(SettingKey::AopInterpolateHoles), 0);

    user.then(edit(wxID_OK));
    EXPECT_FALSE(saveAsAop());
    // OK keeps 40 as typed and raises height -5 to 3. It raises quality -20, still in its editor,
    // to 0, so the open editor's text is taken too.
    EXPECT_EQ(setting(SettingKey::AopSizeX), 40);
    EXPECT_EQ(setting(SettingKey::AopSizeY), 3);
    EXPECT_EQ(setting(SettingKey::AopEdgeQuality), 0);
    EXPECT_EQ(setting(SettingKey::AopInterpolateHoles), 1);
    // Set to true in the grid and stored as 1.
    EXPECT_EQ(setting(SettingKey::AopCutEdges), 1);
}

} // namespace
