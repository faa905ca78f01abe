/*
 * Drives a real main frame in-process through its menu ids, toolbar clicks, drop target and
 * surface list. It checks the results through the view's text commands, read-back scene pixels,
 * menu check marks and files on disk. Each test gets a fresh frame in a sandboxed settings store,
 * with a DialogCatcher that answers every modal dialog with OK. Tests that must see or work a
 * dialog register their own hook or unregister the catcher. EditHistoryFlowTest opens a scan and
 * compares bitwise snapshots of a surface and of the list before and after undo and redo.
 */
#include "Viewer3d/Gui/Widgets/RegisterWindow.h"
#include "Viewer3d/MainFrame.h"
#include "Viewer3d/MyApp.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/Viewer3d/DialogCatcher.h"
#include "tests/Viewer3d/ModalDriver.h"
#include "tests/platform/ArgumentRecorder.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/EventPump.h"
#include "toolbar/niGrid.h"
#include "toolbar/niTBElement.h"
#include "toolbar/niTBTextPanel.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niViewToolbar.h"
#include "tools/niObjectSelector.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niSmoothManipulator.h"
#include "view/iMenu.h"
#include "view/iObjectSelector.h"
#include "view/niCommandResults.h"
#include "view/niCommandTables.h"
#include "view/niFrameBufferObject.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtk/gtk.h>
#include <thread>
#include <vector>

using OrvaneTests::ArgumentRecorder;
using OrvaneTests::ConfigSandbox;
using OrvaneTests::DialogCatcher;
using OrvaneTests::ModalDriver;
using OrvaneTests::pumpUntil;
using Zantor::Viewer3d::MainFrame;
using Zantor::Viewer3d::Utils::Settings::SettingKey;
namespace fs = std::filesystem;

namespace {

// The finished scene of the view, as read back from its buffer.
std::vector<unsigned char> finishedScene(niControls::niRenderWindow& view)
{
    // restartScene comes first so that the buffer read back is a fresh render and not a stale
    // frame; the event loop is then pumped for up to 5000 ms until the scene is complete.
    view.restartScene();
    EXPECT_TRUE(pumpUntil([&view] { return view.getRenderContext().sceneComplete; }, 5000));
    niControls::niFrameBufferObject* scene = view.getBuffer(niControls::niRenderWindow::BUFFER_SCENE, 0);
    // With no scene buffer the result is empty; callers still compare it and only see the picture
    // as unchanged.
    if (!scene)
        return {};
    const auto picture = scene->readPixels(false);
    const unsigned char* first = picture->row(0);
    // Reads width × height × 3 bytes as one block starting at row 0.
    return std::vector<unsigned char>(first, first + 3 * scene->getWidth() * scene->getHeight());
}

// A shown main frame in a sandboxed settings store, and a folder for surface files.
class MainFrameFlowTest : public testing::Test
{
  protected:
    void SetUp() override { frame = makeFrame(); }

    // Tests that close or destroy the frame themselves set frame to nullptr, so the frame is not
    // closed a second time.
    void TearDown() override
    {
        if (frame)
            closeFrame();
    }

    static MainFrame* makeFrame()
    {
        // This title is what the About, caption and window-title checks below compare against.
        auto* made = new MainFrame(nullptr, "Orvane beta for Windows", wxDefaultPosition, wxSize(700, 600));
        made->Show();
        // Pending events are handled so that showing and layout have happened before a test
        // touches the frame.
        wxTheApp->ProcessPendingEvents();
        return made;
    }

    void closeFrame()
    {
        // Close(true) cannot be vetoed. Pending and idle processing then lets the close handlers
        // write the settings and lets the frame be destroyed before a test reads the settings file
        // or makes a new frame.
        frame->Close(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        frame = nullptr;
    }

    // A pyramid over a square of side 2 * half around (x, y, 0), saved under name.
    wxString surfaceFile(const std::string& name, float x, float y, float half = 1)
    {
        // For half = 1 around (0, 0) the base corners are (±1, ±1, 0) and the apex is (0, 0, 0.8);
        // vertex 4 is the apex.
        niTypes::niPolySurface surface;
        surface.vertices() = {{x - half, y - half, 0},
                              {x + half, y - half, 0},
                              {x + half, y + half, 0},
                              {x - half, y + half, 0},
                              {x, y, 0.8f * half}};
        // One side faces away from the viewer, so that back faces show.
        surface.triangles() = {{0, 1, 4}, {1, 4, 2}, {2, 3, 4}, {3, 0, 4}};
        // Normals are set explicitly so that they are written to the file with the surface.
        surface.setVertexNormals(
            {{-0.6f, -0.6f, 0.5f}, {0.6f, -0.6f, 0.5f}, {0.6f, 0.6f, 0.5f}, {-0.6f, 0.6f, 0.5f}, {0, 0, 1}});
        const fs::path path = sandbox.root() / name;
        // A failed save is recorded, but the path is still returned so the test can go on.
        EXPECT_TRUE(niTypes::saveSurface(surface, path.string()));
        return wxString(path.string());
    }

    // Sends a menu event through the frame's handlers as a click would; the int carries the check
    // state that check items report.
    void choose(int id, bool checked = false)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked ? 1 : 0);
        frame->ProcessWindowEvent(event);
    }

    // The update-UI handlers run first, so the mark reflects the frame's current state and not
    // only the last event.
    bool isChecked(int id)
    {
        frame->UpdateWindowUI();
        return frame->GetMenuBar()->IsChecked(id);
    }

    // Sends a text command to the view and returns the value that the view's "get" commands put
    // into the results.
    int ask(const char* command)
    {
        niControls::niCommandResults results;
        frame->view().OnCommand(command, &results);
        return results.value;
    }

    std::vector<unsigned char> scenePixels() { return finishedScene(frame->view()); }

    // The sandbox is built before the catcher and the frame, and TearDown closes the frame before
    // any member is destroyed, so the close still writes into the sandbox.
    ConfigSandbox sandbox;
    DialogCatcher dialogs;
    MainFrame* frame = nullptr;
};

// A tool takes the room of the surface list while it works and gives it back; a list the user
// had closed stays closed, and its button comes back instead.
TEST_F(MainFrameFlowTest, ASwitchedOnToolHidesTheSurfaceListUntilItIsSwitchedOff)
{
    using niControls::niViewToolbar;
    wxArrayString files;
    files.Add(surfaceFile("tool.ply", 0, 0));
    // A loaded surface is opened so that the tools have something to work on.
    frame->openFiles(files, false);
    const auto listButtonShown = [this] {
        return frame->viewToolbar().getToolbar().find(frame->getSurfaceListButtonId())->isVisible();
    };
    // The list is shown first, so this part checks a list that the user had open.
    choose(MainFrame::ID_SURFACE_LIST_WINDOW);
    ASSERT_TRUE(frame->isSurfaceListShown());

    choose(MainFrame::ID_TOOL_TRANSFORM);
    EXPECT_EQ(frame->view().getManipulators().getActiveId(), 1);
    EXPECT_TRUE(isChecked(MainFrame::ID_TOOL_TRANSFORM));
    EXPECT_FALSE(frame->isSurfaceListShown());
    // While a tool runs, neither the list nor its toolbar button shows.
    EXPECT_FALSE(listButtonShown());
    // Applying ends the tool; the list returns because it was open before, so its button stays
    // hidden.
    frame->viewToolbar().click(niViewToolbar::BUTTON_APPLY);
    EXPECT_FALSE(isChecked(MainFrame::ID_TOOL_TRANSFORM));
    EXPECT_TRUE(frame->isSurfaceListShown());
    EXPECT_FALSE(listButtonShown());

    // The menu item toggles, so this second choice closes the list before the tool is switched on.
    choose(MainFrame::ID_SURFACE_LIST_WINDOW);
    frame->viewToolbar().click(niViewToolbar::BUTTON_TRANSFORM);
    EXPECT_FALSE(listButtonShown());
    // A second click on the same button switches the tool off; the closed list stays closed and
    // its button comes back.
    frame->viewToolbar().click(niViewToolbar::BUTTON_TRANSFORM);
    EXPECT_EQ(frame->view().getManipulators().getActiveId(), 0);
    EXPECT_FALSE(frame->isSurfaceListShown());
    EXPECT_TRUE(listButtonShown());
}

TEST_F(MainFrameFlowTest, ViewInTheCentreAndTheSurfaceListHiddenOnTheRight)
{
    EXPECT_EQ(MainFrame::instance(), frame);
    // Panes are looked up by name: "3d view" is the centre pane and "register" is the surface
    // list.
    const wxAuiPaneInfo& view = frame->docking().GetPane("3d view");
    ASSERT_TRUE(view.IsOk());
    EXPECT_EQ(view.window, &frame->viewHost());
    EXPECT_EQ(view.dock_direction, wxAUI_DOCK_CENTER);
    const wxAuiPaneInfo& list = frame->docking().GetPane("register");
    ASSERT_TRUE(list.IsOk());
    EXPECT_EQ(list.window, &frame->surfaceList());
    EXPECT_EQ(list.caption, "Surface list");
    EXPECT_EQ(list.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_FALSE(list.IsShown());
    // The view starts in the back-face mode that reads back 2.
    EXPECT_EQ(ask("Render: Backface get"), 2);
    // A drop target must be installed, which the drop test below relies on.
    EXPECT_TRUE(frame->GetDropTarget());

    choose(MainFrame::ID_SURFACE_LIST_WINDOW);
    EXPECT_TRUE(frame->isSurfaceListShown());
    EXPECT_TRUE(isChecked(MainFrame::ID_SURFACE_LIST_WINDOW));
    choose(MainFrame::ID_SURFACE_LIST_WINDOW);
    EXPECT_FALSE(isChecked(MainFrame::ID_SURFACE_LIST_WINDOW));
}

struct MenuEntry
{
    const char* menu;
    int id;
    const char* label;
    wxItemKind kind;
};

TEST_F(MainFrameFlowTest, MenuBarHasItsItemsKindsAndAccelerators)
{
    // Each label includes the mnemonic '&' and, after a tab, the accelerator, so both are checked
    // as the user sees them.
    const MenuEntry entries[] = {
        {"&File", wxID_OPEN, "&Open...\tAlt-O", wxITEM_NORMAL},
        {"&File", MainFrame::ID_OPEN_RECENT, "Open &Recent", wxITEM_NORMAL},
        {"&File", MainFrame::ID_SAVE_AS, "S&ave as...\tCtrl-S", wxITEM_NORMAL},
        {"&File", MainFrame::ID_SAVE_PICTURE, "Save &picture...", wxITEM_NORMAL},
        {"&File", MainFrame::ID_OPTIONS, "Option&s...\tAlt-S", wxITEM_NORMAL},
        {"&File", wxID_EXIT, "E&xit\tAlt-X", wxITEM_NORMAL},
        {"&Edit", MainFrame::ID_UNDO, "&Undo\tCtrl+Z", wxITEM_NORMAL},
        {"&Edit", MainFrame::ID_REDO, "&Redo\tCtrl+Shift+Z", wxITEM_NORMAL},
        {"&Edit", MainFrame::ID_COPY_PICTURE, "&Copy picture\tCtrl-Shift-C", wxITEM_NORMAL},
        {"&View", MainFrame::ID_HOME, "Home", wxITEM_NORMAL},
        {"&View", MainFrame::ID_TEXTURE, "Texture on/off", wxITEM_CHECK},
        {"&View", MainFrame::ID_STEREO, "Stereo on/off", wxITEM_CHECK},
        {"&View", MainFrame::ID_ORTHOGONAL, "Orthogonal view", wxITEM_RADIO},
        {"&View", MainFrame::ID_WIRE_OVER_SOLID, "Show Wireframe Over Solid", wxITEM_CHECK},
        {"&View", MainFrame::ID_SELECT_POINTS, "Select Points", wxITEM_RADIO},
        {"&View", MainFrame::ID_SELECT_PAINT, "Select with a Paint Brush", wxITEM_RADIO},
        {"&View", MainFrame::ID_BACKFACE_BLACK, "Backface Black", wxITEM_RADIO},
        {"&View", MainFrame::ID_TOGGLE_BOUNDARY, "Toggle boundary on/off", wxITEM_CHECK},
        {"&View", MainFrame::ID_TOOL_TRANSFORM, "Move/Rotate/Scale", wxITEM_CHECK},
        {"&View", MainFrame::ID_TOOL_ERASER, "Eraser", wxITEM_CHECK},
        {"&Window", MainFrame::ID_SURFACE_LIST_WINDOW, "Surface &list window\tAlt-L", wxITEM_CHECK},
        {"&Help", MainFrame::ID_VISIT_ZANTOR, "Visit Zantor Group site", wxITEM_NORMAL},
        {"&Help", MainFrame::ID_CHECK_FOR_UPDATES, "Check For Updates", wxITEM_NORMAL},
        {"&Help", wxID_ABOUT, "&About...", wxITEM_NORMAL},
    };
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    for (const MenuEntry& entry : entries) {
        SCOPED_TRACE(entry.label);
        // Brings the name to a single leading '&': "&File" becomes "File", then "&File" again.
        wxMenu* menu = bar->GetMenu(bar->FindMenu(wxString(entry.menu).AfterFirst('&').Prepend("&")));
        ASSERT_NE(menu, nullptr);
        // FindChildItem looks only among the menu's direct items, so each entry must sit directly
        // in the named menu.
        const wxMenuItem* item = menu->FindChildItem(entry.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), entry.label);
        EXPECT_EQ(item->GetKind(), entry.kind);
    }
    // Index 2 is the View menu; the count includes separators, which wx keeps as items.
    EXPECT_EQ(bar->GetMenu(2)->GetMenuItemCount(), 37u);

    // Update-UI runs first, because the enabled states below come from those handlers.
    frame->UpdateWindowUI();
    for (int id : {MainFrame::ID_SELECT_THROUGH, MainFrame::ID_SELECT_OBJECTS, MainFrame::ID_SELECT_POLYGONS,
                   MainFrame::ID_SELECT_POINTS})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    EXPECT_TRUE(bar->IsEnabled(MainFrame::ID_HOME));
    EXPECT_TRUE(bar->IsEnabled(MainFrame::ID_OPTIONS));
}

// One View menu choice and what the view reports afterwards; each choice changes the picture.
struct ViewCase
{
    // Menu id to choose, text command that reads the result back (null when there is none), and
    // the expected value.
    int id;
    const char* get;
    int expected;
};

TEST_F(MainFrameFlowTest, EveryViewChoiceChangesWhatTheViewDraws)
{
    // wxArrayString(1, data) copies the one path. A half side of 60 makes the pyramid large, so
    // each change moves many pixels.
    frame->openFiles(wxArrayString(1, std::vector<wxString>{surfaceFile("pyramid.ply", 0, 0, 60.0f)}.data()),
                     false);
    // Order matters: every row is compared with the picture left by the row before. Paired rows
    // such as the two WIRE_OVER_SOLID rows switch a state on and back off.
    const ViewCase cases[] = {
        {MainFrame::ID_RENDER_WIREFRAME, "Render: Render get", 1},
        {MainFrame::ID_RENDER_POINTS, "Render: Render get", 0},
        {MainFrame::ID_RENDER_SOLID, "Render: Render get", 2},
        {MainFrame::ID_FLAT_SHADING, "Render: Shade get", 1},
        {MainFrame::ID_SMOOTH_SHADING, "Render: Shade get", 0},
        // Unlit, a back face shown differs from a black one.
        {MainFrame::ID_LIGHT, "Render: Light get", 0},
        {MainFrame::ID_BACKFACE_CULL, "Render: Backface get", 1},
        {MainFrame::ID_BACKFACE_SHOW, "Render: Backface get", 0},
        {MainFrame::ID_LIGHT, "Render: Light get", 1},
        {MainFrame::ID_WIRE_OVER_SOLID, "Render: WireOverSolid get", 1},
        {MainFrame::ID_WIRE_OVER_SOLID, "Render: WireOverSolid get", 0},
        {MainFrame::ID_TOGGLE_NORMALS, "Render: NormalsForVertex get", 1},
        {MainFrame::ID_TOGGLE_NORMALS, "Render: NormalsForVertex get", 0},
        {MainFrame::ID_TOGGLE_BOUNDARY, "Render: BoundaryLine get", 1},
        {MainFrame::ID_TOGGLE_BOUNDARY, "Render: BoundaryLine get", 0},
        {MainFrame::ID_ORTHOGONAL, "Camera: Projection get", 0},
        {MainFrame::ID_PERSPECTIVE, "Camera: Projection get", 1},
        {MainFrame::ID_GRID, nullptr, 0},
        {MainFrame::ID_GRID, nullptr, 1},
        // Opening framed the surface already: going home first makes the fit show.
        {MainFrame::ID_HOME, nullptr, -1},
        {MainFrame::ID_FIT_TO_VIEW, nullptr, -1},
    };
    std::vector<unsigned char> before = scenePixels();
    for (const ViewCase& item : cases) {
        SCOPED_TRACE(testing::Message() << "menu item " << item.id << " to " << item.expected);
        // The check state sent is expected != 0, so a row expecting 0 sends an unchecked event.
        choose(item.id, item.expected != 0);
        if (item.get) {
            EXPECT_EQ(ask(item.get), item.expected);
        } else if (item.id == MainFrame::ID_GRID) {
            // The grid has no "get" command, so its renderable flag is read directly.
            EXPECT_EQ(frame->view().getGrid()->isRenderable(), item.expected != 0);
        }
        // The projection items keep the state of their last click; the others show the view's.
        if (item.get && std::string(item.get).rfind("Render:", 0) == 0) {
            const bool checkItem = frame->GetMenuBar()->FindItem(item.id)->GetKind() == wxITEM_CHECK;
            EXPECT_EQ(isChecked(item.id), !checkItem || item.expected != 0);
        }
        const std::vector<unsigned char> after = scenePixels();
        // Every row must change the picture; before then advances, so each row is compared only
        // with the one before it.
        EXPECT_TRUE(after != before);
        before = after;
    }
}

TEST_F(MainFrameFlowTest, WireOverSolidFromWireframeSwitchesToSolidFirst)
{
    // Wireframe comes first, so turning wire-over-solid on must also switch the render mode.
    choose(MainFrame::ID_RENDER_WIREFRAME);
    choose(MainFrame::ID_WIRE_OVER_SOLID);
    EXPECT_NE(ask("Render: WireOverSolid get"), 0);
    EXPECT_TRUE(isChecked(MainFrame::ID_WIRE_OVER_SOLID));
    choose(MainFrame::ID_WIRE_OVER_SOLID);
    EXPECT_EQ(ask("Render: WireOverSolid get"), 0);
    // After wire-over-solid is switched back off, the mode stays solid, which reads back 2.
    EXPECT_EQ(ask("Render: Render get"), 2);
}

TEST_F(MainFrameFlowTest, SelectionItemsSwitchTheSelectorAndShowItsState)
{
    niControls::iObjectSelector* selector = frame->view().getSelector();
    ASSERT_NE(selector, nullptr);
    // Objects are chosen from the start, and the selector selects them from the start.
    EXPECT_TRUE(selector->isEnabled());
    EXPECT_EQ(selector->getSelectionType(), niControls::iObjectSelector::TYPE_OBJECT);
    EXPECT_TRUE(isChecked(MainFrame::ID_SELECT_OBJECTS));

    choose(MainFrame::ID_SELECT_POLYGONS);
    EXPECT_TRUE(selector->isEnabled());
    EXPECT_EQ(selector->getSelectionType(), niControls::iObjectSelector::TYPE_POLYGON);
    EXPECT_TRUE(isChecked(MainFrame::ID_SELECT_POLYGONS));
    choose(MainFrame::ID_SELECT_POINTS);
    EXPECT_EQ(selector->getSelectionType(), niControls::iObjectSelector::TYPE_VERTEX);
    EXPECT_TRUE(isChecked(MainFrame::ID_SELECT_POINTS));

    // By default only visible parts are selected, and the Select Through item is unchecked.
    EXPECT_TRUE(selector->isVisibleOnly());
    EXPECT_FALSE(isChecked(MainFrame::ID_SELECT_THROUGH));
    choose(MainFrame::ID_SELECT_THROUGH, true);
    EXPECT_FALSE(selector->isVisibleOnly());
    // The check mark is read through update-UI, so it follows the selector's state as the toolbar
    // sets it.
    EXPECT_TRUE(isChecked(MainFrame::ID_SELECT_THROUGH)) << "the item follows the toolbar button";
}

// Paint selection is reached from the View menu, the toolbar's selection group beside "Select
// Through" and the view's "Selector" menu; chosen, it says how it is used.
TEST_F(MainFrameFlowTest, PaintSelectionHasItsPlacesAndItsHint)
{
    // The reference cast throws std::bad_cast if the view's selector is of another type.
    auto& selector = dynamic_cast<niControls::niObjectSelector&>(*frame->view().getSelector());
    niControls::niToolbarGL& toolbar = frame->viewToolbar().getToolbar();
    // The hint shown, empty while none is.
    const auto hint = [&toolbar] {
        niControls::niTBTextPanel& panel = toolbar.hintPanel();
        return panel.isVisible() ? panel.getText() : std::wstring();
    };
    // Rectangle selection is the starting method.
    EXPECT_EQ(ask(niControls::kSelectorGetTypeCommand), niControls::niObjectSelector::METHOD_RECT);
    EXPECT_TRUE(isChecked(MainFrame::ID_SELECT_RECT));

    // Three routes to the same switch; each is used to pick paint and then to pick rectangle
    // again.
    const struct
    {
        const char* place;
        std::function<void(bool paint)> choose;
    } places[] = {
        {"View menu",
         [this](bool paint) { choose(paint ? MainFrame::ID_SELECT_PAINT : MainFrame::ID_SELECT_RECT); }},
        {"toolbar group",
         [this](bool paint) {
             // The selection-method button is clicked before the paint or rectangle button.
             frame->viewToolbar().click(niControls::niViewToolbar::BUTTON_SELECT_METHOD);
             frame->viewToolbar().click(paint ? niControls::niViewToolbar::BUTTON_SELECT_PAINT
                                              : niControls::niViewToolbar::BUTTON_SELECT_RECT);
         }},
        {"Selector menu",
         [&selector, this](bool paint) {
             selector.onMenuCommand(paint ? niControls::niObjectSelector::MENU_PAINT
                                          : niControls::niObjectSelector::MENU_RECT,
                                    frame->view());
         }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        place.choose(true);
        EXPECT_EQ(ask(niControls::kSelectorGetTypeCommand), niControls::niObjectSelector::METHOD_PAINT);
        // While painting is active, the shown hint mentions "paint"; after going back to
        // rectangle, no hint shows.
        EXPECT_NE(hint().find(L"paint"), std::wstring::npos);
        place.choose(false);
        EXPECT_EQ(ask(niControls::kSelectorGetTypeCommand), niControls::niObjectSelector::METHOD_RECT);
        EXPECT_TRUE(hint().empty());
    }
    choose(MainFrame::ID_SELECT_PAINT);
    EXPECT_TRUE(isChecked(MainFrame::ID_SELECT_PAINT));
    // After the menu choice, the toolbar button is pressed too, so the two places agree.
    EXPECT_TRUE(frame->viewToolbar().isPressed(niControls::niViewToolbar::BUTTON_SELECT_PAINT));
}

TEST_F(MainFrameFlowTest, DroppedFilesLoadInOrderMovedToTheOriginWhenAsked)
{
    // The pyramid centroids are (10, 0) and (0, 20).
    const wxString files[] = {surfaceFile("first.ply", 10, 0), surfaceFile("second.stl", 0, 20)};
    for (int moveToOrigin : {1, 0}) {
        SCOPED_TRACE(moveToOrigin);
        // The list is emptied between runs, so each run places the pair on its own.
        frame->surfaceList().clearAll();
        frame->settings().setNumber(SettingKey::MoveToOrigin, moveToOrigin);
        auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
        ASSERT_NE(target, nullptr);
        // The drop position does not matter here; loading happens later, on the event loop.
        EXPECT_TRUE(target->OnDropFiles(5, 5, wxArrayString(2, files)));
        const auto& entries = frame->surfaceList().entries();
        // They load once the drop has returned.
        EXPECT_TRUE(pumpUntil([&entries] { return entries.size() == 2; }, 3000));
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, L"first");
        EXPECT_EQ(entries[1].name, L"second");
        // The vertices stay those of the files; moved to the origin, the pair is placed by the
        // mean of both, so the two keep their distance.
        EXPECT_NEAR(entries[0].surface->centroid().x, 10.0f, 1e-4);
        EXPECT_NEAR(entries[1].surface->centroid().y, 20.0f, 1e-4);
        const auto placedCentre = [&entries](std::size_t i) {
            return entries[i].surface->transform().transform(entries[i].surface->centroid());
        };
        // With moving on, the pair's mean centroid (5, 10) is subtracted: the first goes to x = 10
        // − 5 = 5, and the second to x = 0 − 5 = −5 and y = 20 − 10 = 10. With moving off, both
        // stay where they were.
        EXPECT_NEAR(placedCentre(0).x, moveToOrigin ? 5.0f : 10.0f, 1e-4);
        EXPECT_NEAR(placedCentre(1).x, moveToOrigin ? -5.0f : 0.0f, 1e-4);
        EXPECT_NEAR(placedCentre(1).y, moveToOrigin ? 10.0f : 20.0f, 1e-4);
    }
}

// Keeps what the next file dialog offers and cancels it.
class FileDialogRecorder : public wxModalDialogHook
{
  public:
    FileDialogRecorder() { Register(); }

    wxString title;
    wxString fileName;
    int filterIndex = -1;

  protected:
    // Non-file dialogs return wxID_NONE, so wx shows them as usual. A file dialog has its title,
    // proposed name and filter recorded, then it is cancelled without being shown, so nothing is
    // written.
    int Enter(wxDialog* dialog) override
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files)
            return wxID_NONE;
        title = files->GetMessage();
        fileName = files->GetFilename();
        filterIndex = files->GetFilterIndex();
        return wxID_CANCEL;
    }

    void Exit(wxDialog*) override {}
};

TEST_F(MainFrameFlowTest, SaveAsOffersTheSelectedSurfaceAndWritesEachFormat)
{
    FileDialogRecorder dialog;
    // With no surface loaded, Save as shows no file dialog.
    choose(MainFrame::ID_SAVE_AS);
    EXPECT_TRUE(dialog.title.empty());

    // The surface's own name and format are proposed.
    const std::pair<const char*, int> formats[] = {
        {"pyramid.ply", 0}, {"wedge.stl", 1}, {"cone.obj", 2}, {"dome.wrl", 3}};
    for (const auto& [name, filter] : formats) {
        SCOPED_TRACE(name);
        frame->surfaceList().clearAll();
        frame->openFiles(wxArrayString(1, std::vector<wxString>{surfaceFile(name, 0, 0)}.data()), false);
        choose(MainFrame::ID_SAVE_AS);
        EXPECT_EQ(dialog.title, "Save model");
        EXPECT_EQ(dialog.fileName, name);
        EXPECT_EQ(dialog.filterIndex, filter);
    }

    for (const char* name : {"out.ply", "out.stl", "out.obj", "out.wrl"}) {
        SCOPED_TRACE(name);
        const fs::path path = sandbox.root() / name;
        // saveAs writes row 0 directly; reloading must give back the pyramid's four triangles in
        // each format.
        EXPECT_TRUE(frame->surfaceList().saveAs(0, wxString(path.string())));
        niTypes::niPolySurface reloaded;
        ASSERT_TRUE(niTypes::loadSurface(reloaded, path.string()));
        EXPECT_EQ(reloaded.triangles().size(), 4u);
    }
    for (const char* name : {"out.aop", "out.asc"}) {
        // These extensions are refused, and no file may be created for them.
        EXPECT_FALSE(frame->surfaceList().saveAs(0, wxString((sandbox.root() / name).string())));
        EXPECT_FALSE(fs::exists(sandbox.root() / name)) << name;
    }
}

// Works the real save dialog: once it is on screen, picks a filter, puts a name in as typed
// and presses Save; a save dialog that comes back is cancelled. Plays the user of the other
// dialogs as ModalDriver does.
class SaveDialogUser : public ModalDriver
{
  public:
    SaveDialogUser(const wxString& path, int filter) : m_path(path), m_filter(filter) {}

    int saveDialogsShown() const { return m_saveDialogs; }

  protected:
    int Enter(wxDialog* dialog) override
    {
        // Any other dialog is left to ModalDriver's handling.
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files)
            return ModalDriver::Enter(dialog);
        // The file dialog's ShowModal tells the hooks, and so does the dialog's it calls.
        if (dialog == m_open)
            return wxID_NONE;
        // The hook is entered twice for one file dialog; m_open makes the second entry let the
        // dialog show.
        m_open = dialog;
        // The first save dialog is worked. One that comes back, as it does after No, is cancelled,
        // and the count lets the test check for this.
        if (++m_saveDialogs > 1)
            return wxID_CANCEL;
        // CallAfter runs once the dialog is inside its modal loop. It sets the filter, then puts
        // folder and name into the GTK chooser and accepts as if Save had been pressed. Path and
        // filter are captured by value, so the lambda does not use the hook.
        files->CallAfter([files, path = m_path, filter = m_filter] {
            files->SetFilterIndex(filter);
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(files->GetHandle());
            const wxFileName name(path);
            gtk_file_chooser_set_current_folder(chooser, name.GetPath().utf8_str());
            gtk_file_chooser_set_current_name(chooser, name.GetFullName().utf8_str());
            gtk_dialog_response(GTK_DIALOG(files->GetHandle()), GTK_RESPONSE_ACCEPT);
        });
        // wxID_NONE lets the dialog really show, so the queued call can work it.
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override
    {
        // Cleared on exit, so a later dialog at the same address counts as a new one.
        if (dialog == m_open)
            m_open = nullptr;
    }

  private:
    wxString m_path;
    int m_filter;
    int m_saveDialogs = 0;
    wxDialog* m_open = nullptr;
};

// What happens after Save in the save dialog: the name typed, the filter picked, the file that
// was there before, the answer to the question about it (0: none asked), and what is on disk
// afterwards. The dialog comes back after No.
struct SaveChoice
{
    // Case name for the trace; it also names the folder the case writes into.
    const char* name;
    const char* typed;
    int filter;
    // File written before Save as runs, or null for none.
    const char* existing;
    // The button given to the overwrite question, or 0 when no question is expected.
    int answer;
    const char* written;
    // Whether the AOP export settings dialog must appear.
    bool aopSettingsShown;
};

TEST_F(MainFrameFlowTest, SaveAsWritesWhatTheUserChoseAndAsksBeforeWritingOverAFile)
{
    // For example, "part" with filter 2 gives part.obj, so the filter supplies the extension. A
    // name ending in .aop, in any case, opens the AOP settings and leaves the folder empty.
    const SaveChoice choices[] = {
        {"AopNameShowsItsSettings", "name.aop", 1, nullptr, 0, nullptr, true},
        {"AopInCapitals", "NAME.AOP", 0, nullptr, 0, nullptr, true},
        {"BareNameTakesTheFilters", "part", 2, nullptr, 0, "part.obj", false},
        {"BareNameOverAFileKeptOnNo", "part", 1, "part.stl", wxID_NO, nullptr, false},
        {"BareNameOverAFileWrittenOnYes", "part", 1, "part.stl", wxID_YES, "part.stl", false},
        {"FullNameOverAFileKeptOnNo", "part.wrl", 1, "part.wrl", wxID_NO, nullptr, false},
        {"FullNameOverAFileWrittenOnYes", "part.ply", 0, "part.ply", wxID_YES, "part.ply", false},
    };
    // The dialogs are worked here, not answered at once.
    dialogs.Unregister();
    // One pyramid is loaded; each case saves it.
    frame->openFiles(wxArrayString(1, std::vector<wxString>{surfaceFile("pyramid.ply", 0, 0)}.data()), false);
    const std::string before = "not a surface\n";
    for (const SaveChoice& c : choices) {
        SCOPED_TRACE(c.name);
        // Each case uses its own folder, so the listing below sees only that case's files.
        const fs::path folder = sandbox.root() / c.name;
        fs::create_directories(folder);
        if (c.existing)
            ConfigSandbox::writeFile(folder / c.existing, before);
        SaveDialogUser user(wxString((folder / c.typed).string()), c.filter);
        // An answer is queued only when the question is expected.
        if (c.answer)
            user.answer(c.answer);
        choose(MainFrame::ID_SAVE_AS);

        // Exactly one message box appears, the overwrite question, when an answer is given.
        EXPECT_EQ(user.messages().size(), c.answer ? 1u : 0u);
        // After No the save dialog comes back and the hook cancels it, so two are counted.
        EXPECT_EQ(user.saveDialogsShown(), c.answer == wxID_NO ? 2 : 1);
        EXPECT_EQ(user.shown(), c.aopSettingsShown ? std::vector<std::string>{"AOP export settings"}
                                                   : std::vector<std::string>{});
        std::vector<std::string> files;
        for (const fs::directory_entry& file : fs::directory_iterator(folder))
            files.push_back(file.path().filename().string());
        std::vector<std::string> expected;
        if (c.existing)
            expected.push_back(c.existing);
        else if (c.written)
            expected.push_back(c.written);
        // The folder holds only the old file, or only the written one, or nothing; in the Yes
        // cases these are the same name.
        EXPECT_EQ(files, expected);
        if (!c.written) {
            if (c.existing) {
                // On No the existing file keeps its bytes.
                EXPECT_EQ(ConfigSandbox::readFile(folder / c.existing), before);
            }
            continue;
        }
        niTypes::niPolySurface reloaded;
        EXPECT_TRUE(niTypes::loadSurface(reloaded, (folder / c.written).string()));
        EXPECT_EQ(reloaded.triangles().size(), 4u);
    }
}

TEST_F(MainFrameFlowTest, ClosingStoresTheLayoutAndTheNextStartRestoresIt)
{
    wxAuiPaneInfo& list = frame->docking().GetPane("register");
    // The list is moved to the left and shown before closing, so the stored layout differs from
    // the default.
    list.Left().Show();
    frame->docking().Update();
    closeFrame();
    // The settings file lives under the sandbox user folder, and the frame wrote it while closing.
    const std::string stored = ConfigSandbox::readFile(sandbox.userFolder() / "Zantor Group/Orvane.conf");
    EXPECT_NE(stored.find("PanesPerspective="), std::string::npos);
    EXPECT_NE(stored.find("name=register"), std::string::npos);

    // A new frame reads the stored layout back.
    frame = makeFrame();
    const wxAuiPaneInfo& restored = frame->docking().GetPane("register");
    EXPECT_EQ(restored.dock_direction, wxAUI_DOCK_LEFT);
    // The dock side is restored, but the list comes back hidden even though it was shown at close.
    EXPECT_FALSE(restored.IsShown());
    // The view pane is bound to the new frame's view host, not to the old one.
    EXPECT_EQ(frame->docking().GetPane("3d view").window, &frame->viewHost());
}

TEST_F(MainFrameFlowTest, LanguageChangeStoresAnEmptyLayout)
{
    // With the language-change flag set, closing stores a blank perspective.
    frame->settings().setNumber(SettingKey::LanguageChange, 1);
    closeFrame();
    const std::string stored = ConfigSandbox::readFile(sandbox.userFolder() / "Zantor Group/Orvane.conf");
    EXPECT_NE(stored.find("PanesPerspective=\n"), std::string::npos);
}

// Keeps the title of every dialog shown and closes it at once.
class DialogTitles : public wxModalDialogHook
{
  public:
    DialogTitles() { Register(); }

    std::vector<wxString> titles;

  protected:
    int Enter(wxDialog* dialog) override
    {
        // Every dialog is recorded and closed at once with OK, so nothing blocks the test.
        titles.push_back(dialog->GetTitle());
        return wxID_OK;
    }

    void Exit(wxDialog*) override {}
};

TEST_F(MainFrameFlowTest, AboutShowsTheAboutDialog)
{
    DialogTitles shown;
    choose(wxID_ABOUT);
    ASSERT_EQ(shown.titles.size(), 1u);
    EXPECT_EQ(shown.titles[0], "About Orvane beta for Windows");
}

TEST_F(MainFrameFlowTest, StereoItemOnlyWhereTheDisplayOffersStereo)
{
    frame->UpdateWindowUI();
    // The menu item is enabled exactly when the display offers stereo.
    EXPECT_EQ(frame->GetMenuBar()->IsEnabled(MainFrame::ID_STEREO),
              frame->viewHost().isStereoButtonAllowed());
    // Where stereo is not offered, forcing the item on must not schedule a rebuild of the view.
    if (!frame->viewHost().isStereoButtonAllowed()) {
        choose(MainFrame::ID_STEREO, true);
        EXPECT_FALSE(frame->viewHost().isRecreatePending());
    }
}

TEST_F(MainFrameFlowTest, ExitClosesTheFrameAndSavesTheSettings)
{
    // A value is changed just before exit, so finding it in the file shows that exit saved the
    // settings.
    frame->settings().setNumber(SettingKey::SurfClrR, 201);
    choose(wxID_EXIT);
    // Pending and idle processing lets the frame finish closing and be destroyed.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    // The frame is gone, so TearDown must not close it again.
    frame = nullptr;
    EXPECT_EQ(MainFrame::instance(), nullptr);
    EXPECT_NE(
        ConfigSandbox::readFile(sandbox.userFolder() / "Zantor Group/Orvane.conf").find("SurfClrR=201\n"),
        std::string::npos);
}

TEST_F(MainFrameFlowTest, WebLinksGoToTheLauncher)
{
    std::vector<wxString> opened;
    // The launcher is replaced, so addresses are collected instead of being opened.
    frame->setBrowserLauncher([&opened](const wxString& address) { opened.push_back(address); });
    choose(MainFrame::ID_VISIT_ZANTOR);
    choose(MainFrame::ID_VISIT_ORVANE);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], MainFrame::kZantorSite);
    // The second link only has to be an https address that differs from the first.
    EXPECT_EQ(opened[1].rfind("https://", 0), 0u);
    EXPECT_NE(opened[0], opened[1]);
}

class CheckForUpdatesTest : public MainFrameFlowTest
{
  protected:
    void registerFolder(const std::string& folder)
    {
        // Writes the updater's settings with the folder to look in; tests that skip this have no
        // updater registered.
        ConfigSandbox::writeFile(sandbox.userFolder() / "Zantor/Update.conf",
                                 "[General]\nInstall_Dir=" + folder + "\n");
    }

    // A recording program placed under the sandbox root, whose arguments are read back through
    // awaitRecord.
    const ArgumentRecorder updater{sandbox.root() / "Zantor Update/Update",
                                   sandbox.root() / "update-args.txt"};
};

TEST_F(CheckForUpdatesTest, StartsTheUpdaterWithItsMenuArguments)
{
    // Registering the recorder's own folder makes the menu item start it.
    registerFolder(updater.program().parent_path().string());
    choose(MainFrame::ID_CHECK_FOR_UPDATES);
    // The recorder lists the arguments one per line.
    EXPECT_EQ(updater.awaitRecord(), "-name\nOrvane\n-menu\n");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(CheckForUpdatesTest, MissingUpdaterIsReported)
{
    // A registered folder with no program in it must be reported to the user.
    registerFolder((sandbox.root() / "nowhere").string());
    choose(MainFrame::ID_CHECK_FOR_UPDATES);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "Cannot find Zantor Update utility");
    EXPECT_EQ(dialogs.messages()[0].caption, "Orvane beta for Windows");
}

TEST_F(CheckForUpdatesTest, NothingHappensWithoutARegisteredUpdater)
{
    // With nothing registered, no message appears.
    choose(MainFrame::ID_CHECK_FOR_UPDATES);
    EXPECT_TRUE(dialogs.messages().empty());
    // The wait gives a wrongly started program time to record before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(updater.recorded());
}

TEST_F(MainFrameFlowTest, CommandLineFilesOpenInOrderAtTheOriginAndShowInTheView)
{
    // The fixture's frame is closed, because the app under test makes its own.
    closeFrame();
    const wxString first = surfaceFile("first.ply", 40, 0, 30);
    const wxString second = surfaceFile("second.stl", 0, 50, 30);
    wxAppConsole* const running = wxApp::GetInstance();
    auto app = std::make_unique<Zantor::Viewer3d::MyApp>();
    // The running app is set back as the instance right after construction, so it keeps handling
    // events.
    wxApp::SetInstance(running);
    app->registerArt();
    app->createMainFrame();
    wxArrayString arguments;
    // A missing file sits between two real ones; it must be skipped without breaking the order.
    for (const wxString& argument : {first, wxString((sandbox.root() / "missing.ply").string()), second})
        arguments.Add(argument);
    app->collectCommandLineFiles(arguments);
    // The empty view is drawn before opening, as the baseline for the final check.
    const std::vector<unsigned char> empty = finishedScene(app->mainFrame()->view());
    app->openCommandLineFiles();

    const auto& entries = app->mainFrame()->surfaceList().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, L"first");
    EXPECT_EQ(entries[1].name, L"second");
    // The two are moved together: the middle of the pair comes to the origin.
    niTypes::niPoint3<float> middle;
    for (const auto& entry : entries)
        middle += entry.surface->transform().transform(entry.surface->centroid()) * 0.5f;
    EXPECT_NEAR(middle.x, 0.0f, 1e-3);
    EXPECT_NEAR(middle.y, 0.0f, 1e-3);
    EXPECT_NEAR(entries[0].surface->centroid().x, 40.0f, 1e-3) << "the vertices stay those of the file";
    EXPECT_TRUE(finishedScene(app->mainFrame()->view()) != empty);
    // The frame is destroyed before the app. The instance is restored again after the app is gone,
    // and pending events are handled so no work is left for the next test.
    app->mainFrame()->Destroy();
    app.reset();
    wxApp::SetInstance(running);
    wxTheApp->ProcessPendingEvents();
}

} // namespace

namespace {

// What undo and redo must give back of a surface in the view, compared bit for bit.
struct SurfaceState
{
    std::vector<niTypes::niPoint3<float>> vertices;
    std::vector<niTypes::niPoint3<int>> triangles;
    std::vector<niTypes::niPoint3<float>> normals;
    niTypes::niMatrix4d transform;
    int selectionType = 0;
    std::vector<int> selection;

    // The compare is by bytes, so even −0 against 0 or the last bit of a float counts as a change.
    bool operator==(const SurfaceState& other) const
    {
        const auto same = [](const auto& a, const auto& b) {
            // memcmp is called only when sizes match and the vectors are not empty.
            return a.size() == b.size() &&
                   (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
        };
        return same(vertices, other.vertices) && same(triangles, other.triangles) &&
               same(normals, other.normals) &&
               std::memcmp(&transform, &other.transform, sizeof(transform)) == 0 &&
               selectionType == other.selectionType && selection == other.selection;
    }
};

SurfaceState stateOf(const niControls::niPolySurfRenderer& renderer)
{
    // The snapshot copies the data, so it keeps the old state after the surface changes.
    const niTypes::niPolySurface& surface = *renderer.surface();
    return {surface.vertices(),  surface.triangles(),      surface.vertexNormals(),
            surface.transform(), renderer.selectionType(), renderer.selection()};
}

// A finished edit of the first surface of the list, through the tools as the user runs them.
struct EditCase
{
    const char* name;
    const wchar_t* step;
    std::function<void(MainFrame&, niControls::niPolySurfRenderer&)> edit;
};

void eraseFirstTriangle(MainFrame& frame, niControls::niPolySurfRenderer& renderer)
{
    // Triangle 0 is selected, then the eraser runs and is finished; the next test shows that this
    // removes the triangle.
    renderer.setSelection(niControls::iRenderer::SELECT_POLYGON, {0});
    frame.viewHost().activateTool(niControls::iManipulator::ID_ERASE);
    frame.viewHost().finishTool(false);
}

const EditCase editCases[] = {
    {"Erase", L"Erase", eraseFirstTriangle},
    {"Transform", L"Move/Rotate/Scale",
     [](MainFrame& frame, niControls::niPolySurfRenderer& renderer) {
         frame.viewHost().activateTool(niControls::iManipulator::ID_TRANSFORM);
         // The translation (0.25, −1.5, 3) is set while the transform tool runs, so finishing the
         // tool records it.
         renderer.setTransform(
             niTypes::niMatrix4d::translation(niTypes::niPoint3<float>(0.25f, -1.5f, 3.0f)));
         frame.viewHost().finishTool(false);
     }},
    {"Smooth", L"Smooth Brush",
     [](MainFrame& frame, niControls::niPolySurfRenderer&) {
         frame.viewHost().activateTool(niControls::iManipulator::ID_SMOOTH);
         // The camera is fitted and a finished scene drawn before any pick.
         frame.view().OnCommand("Camera: Fit", nullptr);
         finishedScene(frame.view());
         auto* brush = dynamic_cast<niControls::niSmoothManipulator*>(
             frame.view().getManipulators().find(niControls::iManipulator::ID_SMOOTH));
         const wxSize size = frame.view().getClientSize();
         ASSERT_NE(brush, nullptr);
         // The view frames the loose point too: the brush goes where the surface is.
         niTypes::niPoint3<float> hit;
         wxPoint at(-1, -1);
         // The view is scanned on a 10-pixel grid until a pick hits the surface, because framing
         // the loose point leaves empty space in the view.
         for (int y = 0; y < size.y && at.x < 0; y += 10) {
             for (int x = 0; x < size.x && at.x < 0; x += 10)
                 at = frame.view().pickPoint(x, y, hit) ? wxPoint(x, y) : at;
         }
         // One brush stroke at the hit point; finishing the tool then makes it a step.
         ASSERT_TRUE(brush->applyBrush(at.x, at.y, true, true));
         ASSERT_TRUE(brush->isCentreValid()) << "the brush found the surface under the middle of the view";
         frame.viewHost().finishTool(false);
     }},
};

} // namespace

// A surface with a loose point (5) that no triangle uses, which erasing must leave alone.
class EditHistoryFlowTest : public MainFrameFlowTest
{
  protected:
    niControls::niPolySurfRenderer& openScan(const std::string& name = "scan.ply")
    {
        niTypes::niPolySurface surface;
        // Vertex 5 at (3, 3, 3) is used by no triangle.
        surface.vertices() = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 0.8f}, {3, 3, 3}};
        surface.triangles() = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
        path = sandbox.root() / name;
        EXPECT_TRUE(niTypes::saveSurface(surface, path.string()));
        frame->openFiles(wxArrayString(1, std::vector<wxString>{wxString(path.string())}.data()), false);
        // The reference points into the last list entry and stays valid only while that entry is
        // in the list.
        return *frame->surfaceList().entries().back().renderer;
    }

    wxString menuLabel(int id)
    {
        // Update-UI runs first, so the label includes the name of the current step.
        frame->UpdateWindowUI();
        return frame->GetMenuBar()->FindItem(id)->GetItemLabel();
    }

    bool menuEnabled(int id) { return frame->GetMenuBar()->IsEnabled(id); }

    // Reloads the file from disk, to see what was written and not what is in memory.
    std::size_t trianglesInFile()
    {
        niTypes::niPolySurface reloaded;
        EXPECT_TRUE(niTypes::loadSurface(reloaded, path.string()));
        return reloaded.triangles().size();
    }

    bool closeAnswering(int answer)
    {
        std::size_t asked = 0;
        // The prompt is replaced and records how many unsaved surfaces it was asked about.
        frame->surfaceList().setSavePrompt([&asked, answer](std::size_t count) {
            asked = count;
            return answer;
        });
        // Close(false) can be vetoed; the result says whether the frame went.
        const bool closed = frame->Close(false);
        EXPECT_EQ(asked, 1u);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (closed)
            frame = nullptr;
        return closed;
    }

    fs::path path;
};

TEST_F(EditHistoryFlowTest, EachEditIsUndoneAndRedoneBitForBitFromTheEditMenu)
{
    for (const EditCase& c : editCases) {
        SCOPED_TRACE(c.name);
        niControls::niPolySurfRenderer& renderer = openScan(std::string(c.name) + ".ply");
        // Normals as a reader takes them from a scanner's file, not those the surface would compute.
        renderer.surface()->setVertexNormals({{0.1f, 0.2f, 0.97f},
                                              {-0.1f, 0.3f, 0.9f},
                                              {0, 0.6f, 0.8f},
                                              {0.6f, 0, 0.8f},
                                              {0, 0, 1},
                                              {1, 0, 0}});
        // Each case starts with Undo disabled, because the previous case cleared the history.
        EXPECT_FALSE(menuEnabled(MainFrame::ID_UNDO));
        // The selection is set before the snapshot, so selection changes made by the edit are part
        // of the compare.
        renderer.setSelection(niControls::iRenderer::SELECT_POLYGON, {0});
        const SurfaceState before = stateOf(renderer);
        c.edit(*frame, renderer);
        const SurfaceState after = stateOf(renderer);
        // An edit that changes nothing would make the undo checks meaningless.
        ASSERT_FALSE(after == before);
        EXPECT_EQ(menuLabel(MainFrame::ID_UNDO), wxString("&Undo ") + c.step + "\tCtrl+Z");
        EXPECT_TRUE(menuEnabled(MainFrame::ID_UNDO));
        EXPECT_FALSE(menuEnabled(MainFrame::ID_REDO));
        // The title gains a leading '*' while something is unsaved.
        EXPECT_EQ(frame->GetTitle(), "*Orvane beta for Windows");
        EXPECT_TRUE(frame->surfaceList().isUnsaved(0));

        choose(MainFrame::ID_UNDO);
        EXPECT_TRUE(stateOf(renderer) == before);
        EXPECT_EQ(menuLabel(MainFrame::ID_REDO), wxString("&Redo ") + c.step + "\tCtrl+Shift+Z");
        EXPECT_FALSE(menuEnabled(MainFrame::ID_UNDO));
        // Undoing back to the opened state removes the '*'.
        EXPECT_EQ(frame->GetTitle(), "Orvane beta for Windows");
        choose(MainFrame::ID_REDO);
        EXPECT_TRUE(stateOf(renderer) == after);
        choose(MainFrame::ID_UNDO);
        EXPECT_TRUE(stateOf(renderer) == before);

        // Clearing the list is a step of its own; the surface's edit steps go with it.
        frame->surfaceList().clearAll();
        // Clearing the list is one step, and the surface's own steps are dropped: the history size
        // is 1.
        EXPECT_EQ(frame->view().getHistory().undoName(), L"Clear all");
        EXPECT_EQ(frame->view().getHistory().size(), 1u);
        // The history is emptied so the next case starts as if fresh.
        frame->view().getHistory().clear();
    }
}

TEST_F(EditHistoryFlowTest, TheEraserRemovesOnlyWhatItErasedAndLeavesLoosePoints)
{
    niControls::niPolySurfRenderer& renderer = openScan();
    eraseFirstTriangle(*frame, renderer);
    EXPECT_EQ(renderer.surface()->triangles().size(), 3u);
    // Triangle 0 is gone, but all six vertices remain, including the loose point.
    EXPECT_EQ(renderer.surface()->vertices().size(), 6u) << "vertex 0 is still used, the loose point 5 stays";

    // Applying a run that erased nothing changes nothing and adds no step.
    frame->viewHost().activateTool(niControls::iManipulator::ID_ERASE);
    // A second run with nothing erased must add no step, so the history size stays 1.
    frame->viewHost().finishTool(false);
    EXPECT_EQ(renderer.surface()->vertices().size(), 6u);
    EXPECT_EQ(frame->view().getHistory().size(), 1u);
}

TEST_F(EditHistoryFlowTest, ClosingAsksOnceAndCancelKeepsEverything)
{
    niControls::niPolySurfRenderer& renderer = openScan();
    eraseFirstTriangle(*frame, renderer);
    // Cancel vetoes the close: the frame, the edit and its undo step remain, and the file still
    // has four triangles.
    EXPECT_FALSE(closeAnswering(wxID_CANCEL));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsBeingDeleted());
    EXPECT_EQ(renderer.surface()->triangles().size(), 3u);
    EXPECT_TRUE(frame->view().getHistory().canUndo());
    EXPECT_EQ(trianglesInFile(), 4u);

    // Removing the edited surface asks the same question; Cancel keeps it.
    frame->surfaceList().selectRows({0});
    frame->surfaceList().setSavePrompt([](std::size_t) { return wxID_CANCEL; });
    // Removing the unsaved surface asks too; Cancel keeps the row.
    frame->surfaceList().removeSelected();
    EXPECT_EQ(frame->surfaceList().entries().size(), 1u);
}

TEST_F(EditHistoryFlowTest, ClosingWithDiscardLeavesTheFile)
{
    eraseFirstTriangle(*frame, openScan());
    // No lets the frame close without writing, so the file keeps four triangles.
    EXPECT_TRUE(closeAnswering(wxID_NO));
    EXPECT_EQ(trianglesInFile(), 4u);
}

TEST_F(EditHistoryFlowTest, ClosingWithSaveWritesEachEditedSurfaceOverItsFile)
{
    eraseFirstTriangle(*frame, openScan());
    // Yes writes the edited surface over its file before closing.
    EXPECT_TRUE(closeAnswering(wxID_YES));
    EXPECT_EQ(trianglesInFile(), 3u);
}

TEST_F(EditHistoryFlowTest, ASwitchThatFailsLeavesTheRunningRunAsItWas)
{
    niControls::niPolySurfRenderer& first = openScan("first.ply");
    openScan("second.ply");
    // Both surfaces are selected, which the smooth brush below refuses.
    frame->surfaceList().selectAll();
    first.setSelection(niControls::iRenderer::SELECT_POLYGON, {0});
    frame->viewToolbar().click(niControls::niViewToolbar::BUTTON_ERASER);
    ASSERT_EQ(frame->view().getManipulators().getActiveId(), niControls::iManipulator::ID_ERASE);
    // During a run, erased triangles are only hidden; nothing is removed yet.
    ASSERT_TRUE(first.isTriangleHidden(0));

    // The brush works on one visible surface only: it cannot start with two.
    frame->viewToolbar().click(niControls::niViewToolbar::BUTTON_SMOOTH_BRUSH);
    // The failed switch leaves the eraser active, its button pressed, and no step committed.
    EXPECT_EQ(frame->view().getManipulators().getActiveId(), niControls::iManipulator::ID_ERASE);
    EXPECT_TRUE(frame->viewToolbar().isPressed(niControls::niViewToolbar::BUTTON_ERASER));
    EXPECT_FALSE(frame->viewToolbar().isPressed(niControls::niViewToolbar::BUTTON_SMOOTH_BRUSH));
    EXPECT_TRUE(first.isTriangleHidden(0));
    EXPECT_EQ(first.surface()->triangles().size(), 4u);
    EXPECT_FALSE(frame->view().getHistory().canUndo());

    // Cancel still takes the whole run back.
    frame->viewToolbar().click(niControls::niViewToolbar::BUTTON_CANCEL);
    // Cancelling the run restores the hidden triangle and commits nothing.
    EXPECT_EQ(first.surface()->triangles().size(), 4u);
    EXPECT_FALSE(first.isTriangleHidden(0));
}

TEST_F(EditHistoryFlowTest, TheToolFromTheContextMenuOffersApplyAndCancelAndRunsAlone)
{
    niControls::niPolySurfRenderer& renderer = openScan();
    niControls::niViewToolbar& toolbar = frame->viewToolbar();
    // Reports whether a toolbar button is currently visible.
    const auto shown = [&toolbar](niControls::niViewToolbar::Button button) {
        return toolbar.getToolbar().find(toolbar.getId(button))->isVisible();
    };
    auto* menuOwner = dynamic_cast<niControls::iMenu*>(
        frame->view().getManipulators().find(niControls::iManipulator::ID_TRANSFORM));
    ASSERT_NE(menuOwner, nullptr);
    // "Manipulator > Enable" of the view's context menu (local item 0).
    menuOwner->onMenuCommand(0, frame->view());
    // Started from the context menu, the tool gets the same Apply and Cancel buttons and the
    // pressed toolbar button.
    EXPECT_EQ(frame->view().getManipulators().getActiveId(), niControls::iManipulator::ID_TRANSFORM);
    EXPECT_TRUE(shown(niControls::niViewToolbar::BUTTON_APPLY));
    EXPECT_TRUE(shown(niControls::niViewToolbar::BUTTON_CANCEL));
    EXPECT_TRUE(toolbar.isPressed(niControls::niViewToolbar::BUTTON_TRANSFORM));

    const niTypes::niMatrix4d start = renderer.getTransform();
    renderer.setTransform(niTypes::niMatrix4d::translation(niTypes::niPoint3<float>(2, 0, 0)));
    toolbar.click(niControls::niViewToolbar::BUTTON_CANCEL);
    // Cancel restores the transform bit for bit.
    EXPECT_EQ(std::memcmp(&start, &renderer.surface()->transform(), sizeof(start)), 0);

    menuOwner->onMenuCommand(0, frame->view());
    // The eraser replaces the running transform tool; only one tool may be enabled at a time.
    toolbar.click(niControls::niViewToolbar::BUTTON_ERASER);
    int enabled = 0;
    for (const niControls::iManipulator* tool : frame->view().getManipulators().getManipulators())
        enabled += tool->isEnabled() ? 1 : 0;
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(frame->view().getManipulators().getActiveId(), niControls::iManipulator::ID_ERASE);

    // The command that switches a tool on takes the same path.
    frame->view().OnCommand(niControls::kTransformToolCommand, nullptr);
    // The text command must end up in the same state as the menu and the toolbar.
    EXPECT_EQ(frame->view().getManipulators().getActiveId(), niControls::iManipulator::ID_TRANSFORM);
    EXPECT_TRUE(shown(niControls::niViewToolbar::BUTTON_APPLY));
}

TEST_F(EditHistoryFlowTest, SaveAsDuringARunAppliesTheRunFirstAsOneStep)
{
    niControls::niPolySurfRenderer& renderer = openScan();
    frame->surfaceList().selectRows({0});
    renderer.setSelection(niControls::iRenderer::SELECT_POLYGON, {0});
    frame->viewHost().activateTool(niControls::iManipulator::ID_ERASE);
    FileDialogRecorder dialog;
    // The recorder cancels the dialog, yet the running erase is applied first: the tool is off and
    // "Erase" is one step.
    choose(MainFrame::ID_SAVE_AS);
    EXPECT_EQ(frame->view().getManipulators().getActiveId(), 0);
    EXPECT_EQ(renderer.surface()->triangles().size(), 3u);
    EXPECT_EQ(frame->view().getHistory().undoName(), L"Erase");
}

namespace {

// What a list edit changes: the list's rows in order with their names, colours and selection, and
// the surfaces the view draws.
struct ListState
{
    // Addresses are kept so that undo must bring back the same renderer objects, not new ones.
    std::vector<const void*> renderers;
    std::vector<std::wstring> names;
    std::vector<Zantor::Viewer3d::Utils::Colour> colours;
    std::vector<long> selected;
    std::size_t drawn = 0;

    bool operator==(const ListState& other) const
    {
        // Row colours and the number of surfaces drawn are part of the state, so an undo that
        // restores the rows but not the view fails.
        return renderers == other.renderers && names == other.names && colours == other.colours &&
               selected == other.selected && drawn == other.drawn;
    }
};

ListState listStateOf(MainFrame& frame)
{
    ListState state;
    const auto& list = frame.surfaceList();
    for (std::size_t row = 0; row < list.entries().size(); ++row) {
        state.renderers.push_back(list.entries()[row].renderer.get());
        state.names.push_back(list.entries()[row].name);
        state.colours.push_back(list.rowColour(long(row)));
    }
    state.selected = list.selectedRows();
    niControls::niRendererCollection::RendererList drawn;
    frame.view().getRendererCollection().getSurfaceRenderers(
        drawn, niControls::niRendererCollection::FILTER_RENDERABLE);
    // Only surfaces the view can draw are counted.
    state.drawn = drawn.size();
    return state;
}

using SurfaceList = Zantor::Viewer3d::Gui::Widgets::RegisterWindow;

struct ListCase
{
    const char* name;
    const wchar_t* step;
    std::vector<long> selected;
    std::function<void(SurfaceList&)> edit;
};

// Each case lists the rows selected before its edit; for example, Order moves row 0 down.
const ListCase listCases[] = {
    {"Remove", L"Remove", {0}, [](SurfaceList& list) { list.removeSelected(); }},
    {"ClearAll", L"Clear all", {0, 1}, [](SurfaceList& list) { list.clearAll(); }},
    {"Rename", L"Rename", {0, 1}, [](SurfaceList& list) { list.rename(1, "renamed"); }},
    {"Colour",
     L"Colour",
     {0, 1},
     [](SurfaceList& list) {
         list.changeRowColour(0, {{1, 2, 3}});
     }},
    {"Order", L"Order", {0}, [](SurfaceList& list) { list.moveDown(); }},
};

} // namespace

TEST_F(EditHistoryFlowTest, EachListEditIsUndoneAndRedoneFromTheEditMenu)
{
    for (const ListCase& c : listCases) {
        SCOPED_TRACE(c.name);
        niControls::niPolySurfRenderer& first = openScan(std::string(c.name) + "-a.ply");
        // The first scan is edited, so removing it asks the save prompt, which answers No.
        eraseFirstTriangle(*frame, first);
        openScan(std::string(c.name) + "-b.ply");
        frame->surfaceList().setSavePrompt([](std::size_t) { return wxID_NO; });
        frame->surfaceList().selectRows(c.selected);
        const SurfaceState surfaceBefore = stateOf(first);
        const ListState before = listStateOf(*frame);
        c.edit(frame->surfaceList());
        const ListState after = listStateOf(*frame);
        // The edit must change the list's state, or the undo checks prove nothing.
        ASSERT_FALSE(after == before);
        EXPECT_EQ(menuLabel(MainFrame::ID_UNDO), wxString("&Undo ") + c.step + "\tCtrl+Z");

        choose(MainFrame::ID_UNDO);
        EXPECT_TRUE(listStateOf(*frame) == before);
        // After an undo, the edited surface keeps its erased triangle.
        EXPECT_TRUE(stateOf(first) == surfaceBefore) << "the surface comes back as it was";
        choose(MainFrame::ID_REDO);
        EXPECT_TRUE(listStateOf(*frame) == after);
        choose(MainFrame::ID_UNDO);
        EXPECT_TRUE(listStateOf(*frame) == before);

        // The history is emptied, then the list is cleared, which adds a step, then emptied again,
        // so the next case starts clean.
        frame->view().getHistory().clear();
        frame->surfaceList().clearAll();
        frame->view().getHistory().clear();
    }
}
