/*
 * Tests the surface list panel, RegisterWindow, placed beside a 3D view in a plain frame. It
 * covers opening, selecting, reordering, renaming, colouring and saving surfaces, and how each
 * step shows in the view's renderers, rotation centre, context menu and tools. The fixture writes
 * small surface files into a scratch folder on demand. It drives the panel through its methods,
 * through synthetic key and mouse events, or through simulated system input. Several tests follow
 * placement. A surface opened with the move to the origin keeps its file's vertices and gets a
 * transform, filePlacement undoes that transform, and saving writes the file's coordinates back
 * exactly. Event filters and a modal dialog hook observe the busy window and answer the rename
 * dialog.
 */
#include "Viewer3d/Gui/Widgets/RegisterWindow.h"
#include "Viewer3d/Gui/Controls/ProgerssInfoFrame.h"
#include "Viewer3d/Gui/Controls/ProgressBusyInfo.h"
#include "Viewer3d/Gui/Widgets/SurfaceListViewVirtual.h"
#include "Viewer3d/Utils/ColourPaletteBank.h"
#include "Viewer3d/Utils/Settings/SettingsRecord.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/Viewer3d/LogCatcher.h"
#include "tests/support/EventPump.h"
#include "tests/support/ScratchFolder.h"
#include "tools/niEraseManipulator.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niSmoothManipulator.h"
#include "tools/niViewTools.h"
#include "view/glMatrices.h"
#include "view/niFrameBufferObject.h"
#include "view/niManipulatorCollection.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"
#include "view/niRendererCollection.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

using OrvaneTests::LogCatcher;
using Zantor::Viewer3d::Gui::Controls::ProgerssInfoFrame;
using Zantor::Viewer3d::Gui::Controls::ProgressBusyInfo;
using Zantor::Viewer3d::Gui::Widgets::RegisterWindow;
using Zantor::Viewer3d::Utils::Colour;
using Zantor::Viewer3d::Utils::ColourPaletteBank;
using Zantor::Viewer3d::Utils::Settings::SettingKey;
using Zantor::Viewer3d::Utils::Settings::SettingsRecord;
namespace fs = std::filesystem;

using OrvaneTests::pumpUntil;

namespace {

// A point placed by a matrix, in double precision.
niTypes::niPoint3<double> placed(const niTypes::niMatrix4d& m, const niTypes::niPoint3<float>& p)
{
    // Treats m as row-major, element [4 * row + col], and applies only its top three rows, with no
    // division by a fourth coordinate. The sum is in double, so far-off coordinates are not
    // rounded back to float. For example, m[3] = -1e6 takes x = 1e6f to exactly 0.
    niTypes::niPoint3<double> r;
    for (int row = 0; row < 3; ++row)
        r[row] = m[4 * row] * p.x + m[4 * row + 1] * p.y + m[4 * row + 2] * p.z + m[4 * row + 3];
    return r;
}

// The corners of every triangle, in triangle order: what a file holds whatever its format
// does with shared vertices.
std::vector<niTypes::niPoint3<float>> cornersOf(const niTypes::niPolySurface& surface)
{
    std::vector<niTypes::niPoint3<float>> corners;
    // Indexes with at(), so a triangle pointing past the vertex array throws instead of reading
    // out of range.
    for (const niTypes::niPoint3<int>& t : surface.triangles())
        for (int k = 0; k < 3; ++k)
            corners.push_back(surface.vertices().at(static_cast<std::size_t>(t[k])));
    return corners;
}

bool sameBits(const std::vector<niTypes::niPoint3<float>>& a, const std::vector<niTypes::niPoint3<float>>& b)
{
    // memcmp compares raw bytes, so values that compare equal as floats but differ in bits, such
    // as 0.0 and -0.0, count as different. The size check comes first, so memcmp only runs on
    // vectors of equal length.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

niTypes::niPolySurface loaded(const wxString& path)
{
    niTypes::niPolySurface surface;
    // A failed load is reported with its path, but the empty surface is still returned. The
    // caller's comparisons then fail instead of the test stopping here.
    EXPECT_TRUE(niTypes::loadSurface(surface, path.utf8_string())) << path;
    return surface;
}

// A frame holding the 3D view and the surface list side by side, and a folder of small
// surface files: surface k is one triangle with its first corner at (k, 2k, 0).
class RegisterWindowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Surface list test", wxDefaultPosition, wxSize(900, 500));
        // host carries the 3D canvas. The panel gets the fixture's settings record and the host,
        // and the tests find the panel's entries among the view's renderers.
        host = new niControls::niRenderWindowFrame(frame);
        panel = new RegisterWindow(frame, settings, *host);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        // The view takes all spare width (proportion 1); the panel keeps its best width
        // (proportion 0).
        sizer->Add(host, 1, wxEXPAND);
        sizer->Add(panel, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Processes the events queued by Show and Layout, so sizes are settled before a test
        // starts.
        wxTheApp->ProcessPendingEvents();
    }

    void TearDown() override
    {
        // Destroy defers a top-level frame's deletion to idle time. Pending events and idle
        // processing let the frame, the panel and the view go before the fixture's members are
        // destroyed.
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }

    wxString surfaceFile(int k, const std::string& extension = "ply")
    {
        const fs::path path = folder / ("surface" + std::to_string(k) + "." + extension);
        // Written only when missing, so repeated calls with the same k and extension reuse one
        // file. Example, k = 2: corners (2, 4, 0), (3, 4, 0) and (2, 5, 0), with centre (2 + 1/3,
        // 4 + 1/3, 0).
        if (!fs::exists(path)) {
            niTypes::niPolySurface surface;
            const float x = static_cast<float>(k);
            surface.vertices() = {{x, 2 * x, 0}, {x + 1, 2 * x, 0}, {x, 2 * x + 1, 0}};
            surface.triangles() = {{0, 1, 2}};
            EXPECT_TRUE(niTypes::saveSurface(surface, path.string()));
        }
        return wxString(path.string());
    }

    // A wavy 20 x 20 grid of cell 10 with its corner at offset, written once as a file of the
    // extension: its coordinates take all the bits a float has, as a scan's do.
    wxString gridFile(const std::string& name, const niTypes::niPoint3<float>& offset,
                      const std::string& extension = "ply")
    {
        const fs::path path = folder / (name + "." + extension);
        if (!fs::exists(path)) {
            niTypes::niPolySurface grid;
            // The seed depends only on the lengths of name and extension, so a file comes out the
            // same on every run. For "far" with "ply" it is 3 * 7 + 3 = 24.
            std::mt19937 random(static_cast<unsigned>(name.size() * 7 + extension.size()));
            // A wobble of about a hundredth keeps points near the grid lines but leaves their low
            // mantissa bits non-zero.
            std::uniform_real_distribution<float> wobble(-0.0123457f, 0.0123457f);
            constexpr int kCells = 20;
            // 21 by 21 = 441 vertices. Row j, column i sits at index j * 21 + i, spaced 10 apart
            // in x and y, with z following a sine of i + j with amplitude 3.
            for (int j = 0; j <= kCells; ++j)
                for (int i = 0; i <= kCells; ++i)
                    grid.vertices().push_back(
                        {offset.x + 10.0f * float(i) + wobble(random),
                         offset.y + 10.0f * float(j) + wobble(random),
                         offset.z + 3.0f * std::sin(0.7f * float(i + j)) + wobble(random)});
            for (int j = 0; j < kCells; ++j)
                for (int i = 0; i < kCells; ++i) {
                    // v is the cell's vertex with the smallest i and j. v + 1 is next in x, v + 21
                    // next in y and v + 22 diagonal. Each cell splits along v to v + 22 into two
                    // triangles, 800 in all.
                    const int v = j * (kCells + 1) + i;
                    grid.triangles().push_back({v, v + 1, v + kCells + 2});
                    grid.triangles().push_back({v, v + kCells + 2, v + kCells + 1});
                }
            EXPECT_TRUE(niTypes::saveSurface(grid, path.string()));
        }
        return wxString(path.string());
    }

    // Waits for the view to show the whole scene.
    void drawScene()
    {
        niControls::niRenderBaseWindow* canvas = host->getCanvas();
        // A redraw only means something once the canvas is on screen and wider than 100 pixels.
        // Each wait gives up after the given limit and fails the assertion.
        ASSERT_TRUE(pumpUntil(
            [canvas] { return canvas->IsShownOnScreen() && canvas->GetClientSize().x > 100; }, 3000));
        // Restarts drawing and waits for sceneComplete, so a caller reads a finished picture, not
        // one still in progress.
        view().restartScene();
        ASSERT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 5000));
    }

    // Where a point of the view's coordinates lies in the canvas.
    wxPoint toWindow(const niTypes::niPoint3<double>& p)
    {
        auto& camera = view().getCamera();
        // projectToWindow counts y from the bottom of the viewport. Subtracting from viewport[3],
        // the height, counts it from the top as the window does, and + 0.5 rounds to the nearest
        // pixel.
        const auto w = niControls::projectToWindow(p, camera.getModelViewMatrix(),
                                                   camera.getProjectionMatrix(), camera.getViewport());
        return {int(w.x + 0.5), int(camera.getViewport()[3] - w.y + 0.5)};
    }

    void mouse(wxEventType type, const wxPoint& at, bool ctrl, bool left)
    {
        // Built by hand and handed to the canvas's own handler, so the active tool receives it
        // without real input; the position is in canvas client coordinates.
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetControlDown(ctrl);
        event.SetLeftDown(left);
        event.SetEventObject(host->getCanvas());
        host->getCanvas()->GetEventHandler()->ProcessEvent(event);
    }

    void press(int code)
    {
        // Only a key-down event is sent, with no matching char or key-up event.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(host->getCanvas());
        host->getCanvas()->GetEventHandler()->ProcessEvent(event);
    }

    void openSurfaces(int first, int count)
    {
        std::vector<wxString> paths;
        for (int k = first; k < first + count; ++k)
            paths.push_back(surfaceFile(k));
        // false opens the files at their own coordinates, without the move to the origin that
        // open(..., true) makes in the tests below.
        panel->open(paths, false);
    }

    std::vector<std::wstring> names() const
    {
        std::vector<std::wstring> result;
        for (const auto& entry : panel->entries())
            result.push_back(entry.name);
        return result;
    }

    std::vector<bool> renderable() const
    {
        std::vector<bool> result;
        // The view draws only renderable renderers (FILTER_RENDERABLE below), and the tests expect
        // this flag to follow each row's selection.
        for (const auto& entry : panel->entries())
            result.push_back(entry.renderer->isRenderable());
        return result;
    }

    niControls::niRenderWindow& view() { return host->getRenderWindow(); }

    Colour swatchColour(int row) const
    {
        const wxImage image = panel->swatches().GetBitmap(row).ConvertToImage();
        // One pixel near the top-left corner of the row's swatch bitmap stands for its colour.
        return {image.GetRed(5, 5), image.GetGreen(5, 5), image.GetBlue(5, 5)};
    }

    OrvaneTests::ScratchFolder scratch{"orvane-surflist"};
    // Bound to scratch, which is declared just above. Members initialise in declaration order, so
    // the folder exists before this reference is taken.
    const fs::path& folder = scratch.path();
    // The record the panel was built with; tests change settings here and read back what the panel
    // wrote.
    SettingsRecord settings;
    wxFrame* frame = nullptr;
    niControls::niRenderWindowFrame* host = nullptr;
    RegisterWindow* panel = nullptr;
};

TEST_F(RegisterWindowTest, OpeningSelectsAndDrawsExactlyTheNewSurfaces)
{
    // The first open shows both new surfaces.
    openSurfaces(0, 2);
    EXPECT_EQ(renderable(), (std::vector<bool>{true, true}));
    // Opening more deselects the earlier rows and selects only the three new ones, so only those
    // are drawn.
    openSurfaces(2, 3);

    EXPECT_EQ(names(),
              (std::vector<std::wstring>{L"surface0", L"surface1", L"surface2", L"surface3", L"surface4"}));
    EXPECT_EQ(panel->selectedRows(), (std::vector<long>{2, 3, 4}));
    EXPECT_EQ(renderable(), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(panel->list().GetItemCount(), 5);
    EXPECT_EQ(panel->list().GetItemText(3, 1), "surface3");
    EXPECT_EQ(panel->swatches().GetImageCount(), 5);

    niControls::niRendererCollection::RendererList drawn;
    // The renderable filter lists what the view draws. The three match entries 2 to 4 in order, so
    // list order and renderer order agree.
    view().getRendererCollection().getSurfaceRenderers(drawn,
                                                       niControls::niRendererCollection::FILTER_RENDERABLE);
    ASSERT_EQ(drawn.size(), 3u);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], panel->entries()[i + 2].renderer);

    // The rotation centre is the mean of the three shown surfaces' centres: the triangle of
    // surface k has its centre at (k + 1/3, 2k + 1/3, 0).
    const auto& centre = view().getRenderContext().pickedPoint;
    EXPECT_NEAR(centre.x, 3.0f + 1.0f / 3, 1e-5);
    EXPECT_NEAR(centre.y, 6.0f + 1.0f / 3, 1e-5);
    EXPECT_NEAR(centre.z, 0.0f, 1e-6);
}

TEST_F(RegisterWindowTest, TheViewDrawsOnlyTheSelectedSurfaces)
{
    niControls::niRenderBaseWindow* canvas = host->getCanvas();
    // Waits for a real canvas size, then lets events run for 100 ms before changing settings.
    ASSERT_TRUE(
        pumpUntil([canvas] { return canvas->IsShownOnScreen() && canvas->GetClientSize().x > 100; }, 3000));
    pumpUntil({}, 100);
    // One default colour for every surface, pure red, and the light switched off by command, so a
    // drawn pixel can be judged by its red byte.
    settings.setNumber(SettingKey::RenderSurfacesInUniqueColors, 0);
    settings.setNumber(SettingKey::SurfClrR, 255);
    settings.setNumber(SettingKey::SurfClrG, 0);
    settings.setNumber(SettingKey::SurfClrB, 0);
    ASSERT_TRUE(view().OnCommand("Render: Light off", nullptr));

    // Two squares left and right of the view's centre, opened one after the other.
    std::vector<wxString> paths;
    // The left square spans x from -100 to -0.5 and the right from 0.5 to 100, both over y from
    // -100 to 100 at z = 0. The two triangle orders make both squares wind counter-clockwise seen
    // from +z. For the left one, corners (-0.5, -100), (-100, 100), (-100, -100) give a z cross
    // product of 19900.
    for (float side : {-1.0f, 1.0f}) {
        niTypes::niPolySurface square;
        square.vertices() = {
            {side * 0.5f, -100, 0}, {side * 100, -100, 0}, {side * 100, 100, 0}, {side * 0.5f, 100, 0}};
        square.triangles() = side < 0 ? std::vector<niTypes::niPoint3<int>>{{0, 2, 1}, {0, 3, 2}}
                                      : std::vector<niTypes::niPoint3<int>>{{0, 1, 2}, {0, 2, 3}};
        paths.push_back(wxString((folder / (side < 0 ? "left.ply" : "right.ply")).string()));
        ASSERT_TRUE(niTypes::saveSurface(square, paths.back().utf8_string()));
    }
    // Redraws, then reads the scene buffer at the middle row, offset columns right (positive) or
    // left of the centre. Pixels take 4 bytes, byte 2 is taken as red, and red means byte 2 above
    // 200 with bytes 0 and 1 below 50. Without a scene buffer the result is false.
    const auto redBesideCentre = [this](int offset) {
        view().restartScene();
        EXPECT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 5000));
        niControls::niFrameBufferObject* scene =
            view().getBuffer(niControls::niRenderWindow::BUFFER_SCENE, 0);
        if (!scene)
            return false;
        const auto picture = scene->readPixels(true);
        const unsigned char* pixel =
            picture->row(scene->getHeight() / 2) + 4 * (scene->getWidth() / 2 + offset);
        return pixel[2] > 200 && pixel[1] < 50 && pixel[0] < 50;
    };

    // Opened one after the other, only the right square stays selected, so red shows right of
    // centre and not left.
    panel->open({paths[0]}, false);
    panel->open({paths[1]}, false);
    // The first open framed the left square; look at both from the start position.
    view().OnCommand("Camera: Home", nullptr);
    EXPECT_TRUE(redBesideCentre(20));
    EXPECT_FALSE(redBesideCentre(-20));

    // Selecting row 0 alone swaps which side is drawn.
    panel->selectRows({0});
    EXPECT_TRUE(redBesideCentre(-20));
    EXPECT_FALSE(redBesideCentre(20));
}

// The move to the origin places the surface through its transform: the vertices stay those of
// the file, the view shows them around the origin, and the rotation centre is there.
TEST_F(RegisterWindowTest, MoveToOriginPlacesTheSurfaceAndLeavesItsVerticesAsInTheFile)
{
    const wxString far = gridFile("far", {1e6f, -2e6f, 3e5f});
    // true: the grid, a million or more from its file's origin, is moved to the view's origin on
    // opening.
    panel->open({far}, true);
    ASSERT_EQ(panel->entries().size(), 1u);
    const niTypes::niPolySurface& surface = *panel->entries()[0].surface;
    // The move changes only the transform; the vertex floats stay bit for bit those of the file.
    EXPECT_TRUE(sameBits(surface.vertices(), loaded(far).vertices()));
    // Worked out in double, the far centroid lands within 1e-6 of zero, though a float near 1e6
    // has steps of 0.0625.
    const niTypes::niPoint3<double> centre = placed(surface.transform(), surface.centroid());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(centre[axis], 0.0, 1e-6) << axis;
    // pickedPoint is held in float, hence the looser 0.1.
    const auto& rotationCentre = view().getRenderContext().pickedPoint;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(rotationCentre[axis], 0.0f, 0.1f) << axis;
    // filePlacement undoes the transform: their product equals a default-constructed matrix.
    EXPECT_EQ(panel->entries()[0].filePlacement * surface.transform(), niTypes::niMatrix4d());
}

TEST_F(RegisterWindowTest, AFileThatFailsIsReportedAndSkipped)
{
    const fs::path damaged = folder / "damaged.ply";
    // The header names a format no reader knows, so the load fails; missing.stl is never created.
    std::ofstream(damaged) << "ply\nformat nonsense 9.9\nend_header\n";
    const wxString missing = wxString((folder / "missing.stl").string());
    LogCatcher log;
    panel->open({surfaceFile(0), missing, wxString(damaged.string()), surfaceFile(1)}, false);

    // The good files on either side of the two failures still load, in order, and only they are
    // selected.
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"surface0", L"surface1"}));
    EXPECT_EQ(panel->selectedRows(), (std::vector<long>{0, 1}));
    std::vector<std::string> errors;
    for (const auto& entry : log.entries()) {
        if (entry.level == wxLOG_Error)
            errors.push_back(entry.text);
    }
    // Each message names the file and then the reason its reader gave.
    ASSERT_EQ(errors.size(), 2u);
    // Errors come in the order the paths were given: missing first, then damaged.
    for (const auto& [error, path] :
         {std::pair{errors[0], missing.utf8_string()}, {errors[1], damaged.string()}}) {
        const std::string start = "Can't load surface " + path + ": ";
        EXPECT_EQ(error.substr(0, start.size()), start);
        // More than three characters after the colon, so some reason follows the file name.
        EXPECT_GT(error.size(), start.size() + 3) << error;
    }
}

TEST_F(RegisterWindowTest, WhatALoadLeavesOutIsReportedAsWarningsOnce)
{
    const fs::path scan = folder / "scan.obj";
    // Both materials name the same texture, x.jpg, which does not exist in the folder.
    std::ofstream(folder / "scan.mtl") << "newmtl a\nmap_Kd x.jpg\n\nnewmtl b\nmap_Kd x.jpg\n";
    std::ofstream(scan) << "mtllib scan.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl a\nf 1/1 2/1 3/1\n"
                           "usemtl b\nf 3/1 2/1 1/1\n";
    LogCatcher log;
    panel->open({wxString(scan.string())}, false);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"scan"}));
    std::vector<std::string> warnings;
    for (const auto& entry : log.entries())
        if (entry.level == wxLOG_Warning)
            warnings.push_back(entry.text);
    // One warning, though two materials refer to x.jpg, and it names the files without their
    // folders. The surface still loads and no error is logged.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Texture 'x.jpg' of 'scan.obj' could not be read: the file does not exist"}));
    EXPECT_EQ(log.count(wxLOG_Error), 0u);
}

TEST_F(RegisterWindowTest, RemovingRowsOneAndThreeOfFiveKeepsTheOthersInOrder)
{
    openSurfaces(0, 5);
    // Rows 1 and 3 go in one call. The rest keep their order, the selection empties, and list
    // rows, swatches and view renderers shrink together.
    panel->selectRows({1, 3});
    panel->removeSelected();

    EXPECT_EQ(names(), (std::vector<std::wstring>{L"surface0", L"surface2", L"surface4"}));
    EXPECT_TRUE(panel->selectedRows().empty());
    EXPECT_EQ(panel->list().GetItemCount(), 3);
    EXPECT_EQ(panel->swatches().GetImageCount(), 3);
    const auto& inView = view().getRendererCollection().getRenderers();
    ASSERT_EQ(inView.size(), 3u);
    // After removal, the view's renderers run in the same order as the entries.
    for (std::size_t i = 0; i < inView.size(); ++i)
        EXPECT_EQ(inView[i], panel->entries()[i].renderer);
}

TEST_F(RegisterWindowTest, DeselectingEveryRowHidesEverySurface)
{
    openSurfaces(0, 3);
    // Selection alone decides what is drawn: none selected hides all, all selected shows all.
    panel->selectNone();
    EXPECT_EQ(renderable(), (std::vector<bool>{false, false, false}));
    panel->selectAll();
    EXPECT_EQ(renderable(), (std::vector<bool>{true, true, true}));
}

// One reordering case: the rows selected, the direction, and the names and selection expected
// after a single move.
struct MoveCase
{
    const char* title;
    std::vector<long> selected;
    bool up;
    std::vector<std::wstring> order;
    std::vector<long> selectedAfter;
};

TEST_F(RegisterWindowTest, MovesUpAndDownStopAtTheEnds)
{
    // A block at the top moving up, or at the bottom moving down, stays put. Two rows apart move
    // one step each: 0 and 2 moving down swap surface0 with surface1 and surface2 with surface3,
    // leaving rows 1 and 3 selected.
    const MoveCase cases[] = {
        {"top block up", {0, 1}, true, {L"surface0", L"surface1", L"surface2", L"surface3"}, {0, 1}},
        {"last row down", {3}, false, {L"surface0", L"surface1", L"surface2", L"surface3"}, {3}},
        {"bottom block down", {2, 3}, false, {L"surface0", L"surface1", L"surface2", L"surface3"}, {2, 3}},
        {"middle up", {2}, true, {L"surface0", L"surface2", L"surface1", L"surface3"}, {1}},
        {"two apart down", {0, 2}, false, {L"surface1", L"surface0", L"surface3", L"surface2"}, {1, 3}},
    };
    for (const MoveCase& test : cases) {
        // Each case starts from a fresh list of four, so cases do not see each other's moves.
        panel->clearAll();
        openSurfaces(0, 4);
        panel->selectRows(test.selected);
        if (test.up)
            panel->moveUp();
        else
            panel->moveDown();
        EXPECT_EQ(names(), test.order) << test.title;
        EXPECT_EQ(panel->selectedRows(), test.selectedAfter) << test.title;
        // After a move the view draws exactly the selected rows, and column 1 of the list shows
        // the new order.
        for (std::size_t row = 0; row < 4; ++row) {
            const bool selected = std::count(test.selectedAfter.begin(), test.selectedAfter.end(), row) > 0;
            EXPECT_EQ(panel->entries()[row].renderer->isRenderable(), selected) << test.title;
            EXPECT_EQ(panel->list().GetItemText(static_cast<long>(row), 1), wxString(test.order[row]))
                << test.title;
        }
    }
}

TEST_F(RegisterWindowTest, RenamingToAnEmptyTextIsAccepted)
{
    openSurfaces(0, 2);
    // An empty name is kept as it is, in the entry, the list and the renderer.
    panel->rename(1, "");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"surface0", L""}));
    EXPECT_EQ(panel->list().GetItemText(1, 1), "");
    // The view's context menu names the surface as the list does.
    EXPECT_EQ(panel->entries()[1].renderer->getName(), L"");
}

TEST_F(RegisterWindowTest, SwatchColourChangesFollowTheUniqueColoursSetting)
{
    // Unique colours are off from the start, so all three surfaces take the SurfClrR/G/B colour.
    settings.setNumber(SettingKey::RenderSurfacesInUniqueColors, 0);
    openSurfaces(0, 3);
    const Colour standard{settings.number(SettingKey::SurfClrR), settings.number(SettingKey::SurfClrG),
                          settings.number(SettingKey::SurfClrB)};
    for (const auto& entry : panel->entries())
        EXPECT_EQ(entry.renderer->surfaceColour(), standard);

    // Unique colours off: a swatch change is a new default colour for every surface.
    panel->changeRowColour(1, {10, 20, 30});
    // Only row 1 was changed, yet the colour goes into settings and onto every row's renderer and
    // swatch.
    EXPECT_EQ(settings.number(SettingKey::SurfClrR), 10);
    EXPECT_EQ(settings.number(SettingKey::SurfClrG), 20);
    EXPECT_EQ(settings.number(SettingKey::SurfClrB), 30);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(panel->entries()[row].renderer->surfaceColour(), (Colour{10, 20, 30}));
        EXPECT_EQ(swatchColour(row), (Colour{10, 20, 30}));
    }

    // Unique colours on: each surface in its own colour, and a swatch change is that row's only.
    panel->setUniqueColours(true);
    // Switching unique colours on through the panel also writes the setting.
    EXPECT_EQ(settings.number(SettingKey::RenderSurfacesInUniqueColors), 1);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(panel->entries()[row].renderer->surfaceColour(), panel->entries()[row].uniqueColour);
        EXPECT_EQ(swatchColour(row), panel->entries()[row].uniqueColour);
    }
    // Row 2's own colour, kept to show that a change to row 0 leaves the other rows alone.
    const Colour second = panel->entries()[2].uniqueColour;
    panel->changeRowColour(0, {200, 100, 50});
    EXPECT_EQ(panel->entries()[0].uniqueColour, (Colour{200, 100, 50}));
    EXPECT_EQ(panel->entries()[0].renderer->surfaceColour(), (Colour{200, 100, 50}));
    EXPECT_EQ(swatchColour(0), (Colour{200, 100, 50}));
    EXPECT_EQ(panel->entries()[2].renderer->surfaceColour(), second);
    // With unique colours on, a row change leaves the default colour in settings where row 1's
    // change put it.
    EXPECT_EQ(settings.number(SettingKey::SurfClrR), 10);

    // Switching unique colours off again gives every row the default 10, 20, 30, whatever its own
    // colour now is.
    panel->setUniqueColours(false);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(panel->entries()[row].renderer->surfaceColour(), (Colour{10, 20, 30}));
}

TEST_F(RegisterWindowTest, EightyLoadsCycleThePalette)
{
    // The same file eighty times: each load is a separate entry and takes the next palette colour.
    panel->open(std::vector<wxString>(80, surfaceFile(0)), false);
    const auto& entries = panel->entries();
    ASSERT_EQ(entries.size(), 80u);
    // kColourCount marks "not found". The loop keeps the last index whose colour equals entry 0's.
    std::size_t start = ColourPaletteBank::kColourCount;
    for (std::size_t i = 0; i < ColourPaletteBank::kColourCount; ++i) {
        if (ColourPaletteBank::colourAt(i) == entries[0].uniqueColour)
            start = i;
    }
    ASSERT_LT(start, ColourPaletteBank::kColourCount);
    // Asks colourAt for indices from start up to start + 79, past kColourCount. Entry 76 is
    // expected to repeat entry 0's colour.
    for (std::size_t k = 0; k < entries.size(); ++k)
        EXPECT_EQ(entries[k].uniqueColour, ColourPaletteBank::colourAt(start + k)) << "load " << k;
    EXPECT_EQ(entries[76].uniqueColour, entries[0].uniqueColour);
}

TEST_F(RegisterWindowTest, SavedSurfacesLoadAgainInEveryFormat)
{
    openSurfaces(4, 1);
    // The upper-case PLY must be accepted as well as the lower-case extensions.
    for (const char* extension : {"ply", "stl", "obj", "wrl", "PLY"}) {
        const fs::path target = folder / "saved" / (std::string("copy.") + extension);
        fs::create_directories(target.parent_path());
        ASSERT_TRUE(panel->saveAs(0, wxString(target.string()))) << extension;
        niTypes::niPolySurface loaded;
        ASSERT_TRUE(niTypes::loadSurface(loaded, target.string())) << extension;
        ASSERT_EQ(loaded.triangles().size(), 1u) << extension;
        // Surface 4's centroid has x = 4 + 1/3 in every format; 1e-4 allows for formats that write
        // rounded values.
        EXPECT_NEAR(loaded.centroid().x, 4.0f + 1.0f / 3, 1e-4) << extension;
    }
    // An extension no writer handles makes saveAs fail and leaves no file behind.
    EXPECT_FALSE(panel->saveAs(0, wxString((folder / "copy.asc").string())));
    EXPECT_FALSE(fs::exists(folder / "copy.asc"));
}

// The view shows the surface at the origin, but the file is written where the scan was, so
// it still lines up with the other scans of the object: opened and saved without an edit, in
// any format from any format, every corner keeps its file's value to the last bit, near the
// origin and far from it.
TEST_F(RegisterWindowTest, SurfacesMovedToTheOriginAreSavedWithTheirFilesValuesBitForBit)
{
    const char* const extensions[] = {"ply", "stl", "obj", "wrl"};
    // The near grid sits just off the origin at uneven offsets. The far one is a million or more
    // away, where a float's step is 0.0625 or more.
    const std::pair<const char*, niTypes::niPoint3<float>> grids[] = {
        {"near", {-0.00228741f, 0.0131f, -0.77f}}, {"far", {1e6f, -2e6f, 3e5f}}};
    for (const auto& [name, offset] : grids) {
        for (const char* from : extensions) {
            const wxString source = gridFile(name, offset, from);
            // The expected corners come from reading the source file itself, before the panel has
            // touched it.
            const std::vector<niTypes::niPoint3<float>> expected = cornersOf(loaded(source));
            // Each source is opened alone with the move to the origin, then saved in all four
            // formats.
            panel->clearAll();
            panel->open({source}, true);
            ASSERT_EQ(panel->entries().size(), 1u);
            for (const char* to : extensions) {
                SCOPED_TRACE(std::string(name) + " grid from " + from + " to " + to);
                const fs::path target = folder / "saved" / (std::string(name) + "_" + from + "." + to);
                fs::create_directories(target.parent_path());
                ASSERT_TRUE(panel->saveAs(0, wxString(target.string())));
                // Every corner must match to the bit, so undoing the move on save has to give back
                // each float exactly.
                EXPECT_TRUE(sameBits(cornersOf(loaded(wxString(target.string()))), expected));
            }
        }
    }
}

// Surfaces opened together are moved by one shift, so they keep their places relative to each
// other on screen; a surface then moved with the tool is saved moved by exactly what was typed,
// the other exactly as it was; opened together again, they lie as they lay on screen.
TEST_F(RegisterWindowTest, SurfacesOpenedTogetherKeepTheirRelativePlacesOnScreenWhenSavedAndReopened)
{
    niControls::addViewTools(view());
    // The left grid lies 100 further in x, the right one 50 higher in z, both about a million and
    // two million out in x and y.
    const wxString paths[] = {gridFile("left", {1e6f + 100.0f, 2e6f, 0.0f}),
                              gridFile("right", {1e6f, 2e6f, 50.0f})};
    // Read once here for the file values that every later comparison needs.
    const niTypes::niPolySurface files[] = {loaded(paths[0]), loaded(paths[1])};
    panel->open({paths[0], paths[1]}, true);
    ASSERT_EQ(panel->entries().size(), 2u);
    const auto onScreen = [this](std::size_t entry, std::size_t vertex) {
        const niTypes::niPolySurface& surface = *panel->entries()[entry].surface;
        return placed(surface.transform(), surface.vertices()[vertex]);
    };
    const auto between = [&](const niTypes::niPoint3<double>& a, const niTypes::niPoint3<double>& b) {
        return niTypes::niPoint3<double>(a.x - b.x, a.y - b.y, a.z - b.z);
    };
    // placed() with a default-constructed matrix carries the file floats over into double, for a
    // gap free of rounding.
    const niTypes::niPoint3<double> apartInFiles =
        between(placed({}, files[0].vertices()[0]), placed({}, files[1].vertices()[0]));
    // Equal to the last double bit, so both surfaces were shifted by one and the same translation.
    const niTypes::niPoint3<double> apartOnScreen = between(onScreen(0, 0), onScreen(1, 0));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_DOUBLE_EQ(apartOnScreen[axis], apartInFiles[axis]) << axis;
    // The middle of the pair, not of either of them, comes to the origin.
    const niTypes::niPoint3<double> middle =
        placed(panel->entries()[0].surface->transform(), {1e6f + 150.0f, 2e6f + 100.0f, 25.0f});
    // (1e6 + 150, 2e6 + 100, 25) is midway between the grids. Across both, x spans 1e6 to 1e6 +
    // 300 and y 2e6 to 2e6 + 200, while z runs around 0 for one and 50 for the other. That point
    // lands within 1 of the origin.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(middle[axis], 0.0, 1.0) << axis;

    panel->selectRows({0});
    // The transform tool acts on the selected row 0. The keys X, 5 and Return give the move the
    // test then expects: 5 along x.
    host->activateTool(niControls::iManipulator::ID_TRANSFORM);
    ASSERT_EQ(view().getManipulators().getActiveId(), niControls::iManipulator::ID_TRANSFORM);
    for (int code : {int('X'), int('5'), int(WXK_RETURN)})
        press(code);
    host->finishTool(false);
    const niTypes::niPoint3<double> movedApart = between(onScreen(0, 0), onScreen(1, 0));
    // Only the left grid moved, so the gap in x grows by exactly 5.
    EXPECT_NEAR(movedApart.x, apartInFiles.x + 5.0, 1e-6);

    const wxString saved[] = {wxString((folder / "saved" / "left.ply").string()),
                              wxString((folder / "saved" / "right.ply").string())};
    fs::create_directories(folder / "saved");
    for (long row : {0L, 1L})
        ASSERT_TRUE(panel->saveAs(row, saved[row]));
    // The expected left file: each x plus 5 added in double, then rounded once to float.
    std::vector<niTypes::niPoint3<float>> movedFile = files[0].vertices();
    for (auto& v : movedFile)
        v.x = float(double(v.x) + 5.0);
    EXPECT_TRUE(sameBits(loaded(saved[0]).vertices(), movedFile)) << "moved by exactly what was typed";
    // The unmoved right grid is written back exactly as its file was.
    EXPECT_TRUE(sameBits(loaded(saved[1]).vertices(), files[1].vertices()));

    panel->clearAll();
    // Reopened together with the move to the origin, the pair is again shifted as one, so the gap
    // is the one seen on screen before saving.
    panel->open({saved[0], saved[1]}, true);
    ASSERT_EQ(panel->entries().size(), 2u);
    const niTypes::niPoint3<double> reopenedApart = between(onScreen(0, 0), onScreen(1, 0));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(reopenedApart[axis], movedApart[axis], 1e-6) << axis;
}

// The tools work on what the view shows: on a surface far from the origin of its file, placed at
// the view's origin, the eraser's sphere and the smooth brush take the vertices around the point
// under the pointer.
TEST_F(RegisterWindowTest, ToolsActWhereThePointerIsOnASurfaceMovedFromFarAway)
{
    niControls::addViewTools(view());
    // A million or more from the origin, where float steps are far coarser than near it.
    const niTypes::niPoint3<float> offset{1e6f, -2e6f, 3e5f};
    panel->open({gridFile("far", offset)}, true);
    ASSERT_EQ(panel->entries().size(), 1u);
    const std::shared_ptr<niControls::niPolySurfRenderer> renderer = panel->entries()[0].renderer;
    const niTypes::niPolySurface& surface = *renderer->surface();
    // Kept to check at the end that neither tool changed the placement.
    const niTypes::niMatrix4d placement = surface.transform();
    drawScene();
    // Vertex 220 is the middle of the grid: (100, 100) from its corner.
    const std::size_t middle = 220;
    // 220 = 10 * 21 + 10: row 10, column 10, the grid's middle. The pointer goes to where the view
    // shows that vertex after placement.
    const wxPoint pointer = toWindow(placed(placement, surface.vertices()[middle]));
    // Whether a tool took exactly the vertices within radius of the centre it found, worked out
    // in the file's coordinates; a vertex within a float's step of the sphere may go either way.
    const auto takesTheSphere = [&](const std::vector<int>& taken, const niTypes::niPoint3<float>& centre,
                                    float radius) {
        // filePlacement takes the tool's centre from view coordinates back to the file's, where
        // distances between vertices are measured.
        const niTypes::niPoint3<double> local = placed(panel->entries()[0].filePlacement, centre);
        for (std::size_t v = 0; v < surface.vertices().size(); ++v) {
            const niTypes::niPoint3<float>& p = surface.vertices()[v];
            const double distance =
                std::sqrt((p.x - local.x) * (p.x - local.x) + (p.y - local.y) * (p.y - local.y) +
                          (p.z - local.z) * (p.z - local.z));
            const bool isTaken = std::find(taken.begin(), taken.end(), int(v)) != taken.end();
            // Vertices within 0.25 of the sphere's surface are not judged. Any other disagreement
            // fails and ends the check, and an empty set also fails.
            if (std::abs(distance - radius) > 0.25 && isTaken != (distance < radius)) {
                ADD_FAILURE() << "vertex " << v << " at " << distance << " from the centre, radius "
                              << radius;
                return false;
            }
        }
        return !taken.empty();
    };

    host->activateTool(niControls::iManipulator::ID_SMOOTH);
    auto* brush = dynamic_cast<niControls::niSmoothManipulator*>(view().getManipulators().getActive());
    ASSERT_NE(brush, nullptr);
    // Motion with Ctrl held and no button down: the brush finds its centre under the pointer and
    // marks the vertices it would smooth.
    mouse(wxEVT_MOTION, pointer, true, false);
    ASSERT_TRUE(brush->isCentreValid());
    const niTypes::niPoint3<double> pointed = placed(panel->entries()[0].filePlacement, brush->getCentre());
    // Within 6 of the middle vertex, a little over half the grid's spacing of 10.
    EXPECT_NEAR(pointed.x, double(surface.vertices()[middle].x), 6.0);
    EXPECT_NEAR(pointed.y, double(surface.vertices()[middle].y), 6.0);
    // The first set of brush vertices is the one checked against the sphere.
    const std::vector<int> marked = brush->getBrushVertices().front();
    EXPECT_TRUE(takesTheSphere(marked, brush->getCentre(), brush->getRadius()));
    EXPECT_NE(std::find(marked.begin(), marked.end(), int(middle)), marked.end());
    host->finishTool(true);

    host->activateTool(niControls::iManipulator::ID_ERASE);
    auto* eraser = dynamic_cast<niControls::niEraseManipulator*>(view().getManipulators().getActive());
    ASSERT_NE(eraser, nullptr);
    // Sphere mode, chosen by command. Motion with Ctrl and the left button then erases around the
    // point under the pointer.
    view().OnCommand("Manipulator: Erase set mode sphere", nullptr);
    ASSERT_EQ(eraser->getMode(), niControls::niEraseManipulator::MODE_SPHERE);
    mouse(wxEVT_MOTION, pointer, true, true);
    ASSERT_TRUE(eraser->isCentreValid());
    std::vector<int> erased;
    // An erased vertex is one whose visibility entry the renderer has set to 0.
    for (std::size_t v = 0; v < renderer->vertexVisibility().size(); ++v)
        if (renderer->vertexVisibility()[v] == 0)
            erased.push_back(static_cast<int>(v));
    EXPECT_TRUE(takesTheSphere(erased, eraser->getCentre(), eraser->getSphereRadius()));
    EXPECT_NE(std::find(erased.begin(), erased.end(), int(middle)), erased.end());
    host->finishTool(true);
    // Neither tool changed the surface's placement.
    EXPECT_EQ(surface.transform(), placement);
}

// A scan aligned with the move/rotate/scale tool is saved where it was put: opened again without
// the move to the origin it lies exactly where the tool left it, and a surface that was moved to
// the origin at opening gets that offset back after its placement.
TEST_F(RegisterWindowTest, ASurfacePlacedWithTheToolIsSavedWhereItWasPlaced)
{
    niControls::addViewTools(view());
    // A local key sender that shadows the fixture's press and sends the same kind of event.
    const auto press = [this](int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(host->getCanvas());
        host->getCanvas()->GetEventHandler()->ProcessEvent(event);
    };
    // Runs once at file coordinates and once with the move to the origin, clearing the list each
    // time.
    for (const bool moveToOrigin : {false, true}) {
        SCOPED_TRACE(moveToOrigin ? "moved to the origin" : "as in the file");
        panel->clearAll();
        panel->open({surfaceFile(4)}, moveToOrigin);
        ASSERT_EQ(panel->entries().size(), 1u);
        const auto surface = panel->entries()[0].surface;
        const std::vector<niTypes::niPoint3<float>> before = surface->vertices();

        host->activateTool(niControls::iManipulator::ID_TRANSFORM);
        ASSERT_EQ(view().getManipulators().getActiveId(), niControls::iManipulator::ID_TRANSFORM);
        // The first three keys move 5 along x, as in the test above. The sequence as a whole ends
        // in a quarter turn about Z, as the assertion below checks.
        for (int code :
             {int('X'), int('5'), int(WXK_RETURN), int('W'), int('Z'), int('9'), int('0'), int(WXK_RETURN)})
            press(code);
        host->finishTool(false);
        const niTypes::niMatrix4d placement = surface->transform();
        // In the row-major layout placed() uses, element 4 is row 1, column 0, and a quarter turn
        // about Z puts sin 90° = 1 there.
        ASSERT_NEAR(placement[4], 1.0, 1e-6) << "turned a quarter about Z";

        const fs::path target = folder / "placed" / "surface.ply";
        fs::create_directories(target.parent_path());
        ASSERT_TRUE(panel->saveAs(0, wxString(target.string())));
        // Saving writes the placement into the file, not into the surface in memory.
        EXPECT_EQ(surface->vertices(), before) << "the surface in memory stays as it was";
        EXPECT_EQ(surface->transform(), placement);

        // Reopened at file coordinates as entry 1. Each vertex should be before[i] moved by the
        // tool's placement and then by entry 0's filePlacement, which adds back the offset of any
        // move to the origin.
        panel->open({wxString(target.string())}, false);
        ASSERT_EQ(panel->entries().size(), 2u);
        const niTypes::niPolySurface& loaded = *panel->entries()[1].surface;
        const niTypes::niMatrix4d offset = panel->entries()[0].filePlacement;
        ASSERT_EQ(loaded.vertices().size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            const niTypes::niPoint3<float> expected = offset.transform(placement.transform(before[i]));
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(loaded.vertices()[i][axis], expected[axis], 1e-4) << "vertex " << i;
        }
        // The reopened surface carries no transform of its own: the placement is in its vertices.
        EXPECT_EQ(loaded.transform(), niTypes::niMatrix4d());

        // The other formats write the same places, corner by corner.
        const niTypes::niPoint3<int> corners = surface->triangles()[0];
        for (const char* extension : {"stl", "obj", "wrl"}) {
            const fs::path other = folder / "placed" / (std::string("surface.") + extension);
            ASSERT_TRUE(panel->saveAs(0, wxString(other.string()))) << extension;
            niTypes::niPolySurface written;
            ASSERT_TRUE(niTypes::loadSurface(written, other.string())) << extension;
            ASSERT_EQ(written.triangles().size(), 1u) << extension;
            for (int corner = 0; corner < 3; ++corner) {
                const auto expected = offset.transform(placement.transform(before[corners[corner]]));
                const auto& actual = written.vertices()[written.triangles()[0][corner]];
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_NEAR(actual[axis], expected[axis], 1e-4) << extension << " corner " << corner;
            }
        }
    }
}

TEST_F(RegisterWindowTest, ClearAllAlsoRemovesRenderersTheListDidNotAdd)
{
    openSurfaces(0, 2);
    // A renderer added straight to the view, not through the panel.
    view().addRenderer(std::make_shared<niControls::niPolySurfRenderer>());
    // clearAll also removes that renderer from the view, along with the list rows and swatches.
    panel->clearAll();
    EXPECT_TRUE(panel->entries().empty());
    EXPECT_EQ(panel->list().GetItemCount(), 0);
    EXPECT_EQ(panel->swatches().GetImageCount(), 0);
    EXPECT_TRUE(view().getRendererCollection().getRenderers().empty());
}

TEST_F(RegisterWindowTest, RotationCentreWithNothingShownOrTheSettingOff)
{
    openSurfaces(1, 1);
    auto& centre = view().getRenderContext().pickedPoint;
    // Surface 1's centre is (1 + 1/3, 2 + 1/3, 0).
    EXPECT_NEAR(centre.x, 1.0f + 1.0f / 3, 1e-5);
    // With nothing selected, the centre stays where it was.
    panel->selectNone();
    EXPECT_NEAR(centre.x, 1.0f + 1.0f / 3, 1e-5);
    EXPECT_NEAR(centre.y, 2.0f + 1.0f / 3, 1e-5);

    // With the setting off, updateRotationCentre puts the centre at zero and marks the point
    // invalid.
    settings.setNumber(SettingKey::UseRotationCenter, 0);
    panel->updateRotationCentre();
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
    EXPECT_FALSE(view().getRenderContext().pointValid);
}

TEST_F(RegisterWindowTest, APressBesideTheRowsKeepsTheSelection)
{
    openSurfaces(0, 2);
    panel->selectRows({1});
    // rowsWindow holds the rows. A positive y means something sits above it inside the list.
    wxWindow* rows = panel->list().rowsWindow();
    EXPECT_GT(rows->GetPosition().y, 0);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
        wxMouseEvent press(type);
        press.SetEventObject(rows);
        press.m_x = 60;
        // Two pixels above the bottom of the rows window, below the two rows, on no row.
        press.m_y = rows->GetClientSize().y - 2;
        rows->GetEventHandler()->ProcessEvent(press);
        // Neither a left nor a right press there changes the selection.
        EXPECT_EQ(panel->selectedRows(), (std::vector<long>{1}));
    }
}

// Answers the rename dialog with a new name.
class RenameAnswer : public wxModalDialogHook
{
  public:
    // Registers on construction, so every modal dialog shown while the object exists passes
    // through Enter.
    explicit RenameAnswer(const wxString& name) : m_name(name) { Register(); }

    int asked = 0;

  protected:
    // Returning any value other than wxID_NONE keeps wxWidgets from showing the dialog and makes
    // ShowModal return that value. Every dialog thus answers OK, and only a text entry dialog gets
    // the name and counts as asked.
    int Enter(wxDialog* dialog) override
    {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
            ++asked;
            entry->SetValue(m_name);
        }
        return wxID_OK;
    }

    void Exit(wxDialog*) override {}

  private:
    wxString m_name;
};

TEST_F(RegisterWindowTest, KeysInTheListSelectRenameAndRemove)
{
    openSurfaces(0, 3);
    wxWindow* rows = panel->list().rowsWindow();
    // Key-down events go straight to the rows window, with Control set as given.
    const auto press = [rows](int key, bool control) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.m_controlDown = control;
        event.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(event);
    };

    panel->selectNone();
    // Ctrl+A selects every row.
    press('A', true);
    EXPECT_EQ(panel->selectedRows(), (std::vector<long>{0, 1, 2}));

    RenameAnswer answer("renamed");
    // With all three rows selected, F2 opens no rename dialog. With row 1 alone selected, it asks
    // once and renames that row.
    press(WXK_F2, false);
    EXPECT_EQ(answer.asked, 0);
    panel->selectRows({1});
    press(WXK_F2, false);
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"surface0", L"renamed", L"surface2"}));

    // Delete removes row 1, still the only one selected after the rename.
    press(WXK_DELETE, false);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"surface0", L"surface2"}));
}

TEST_F(RegisterWindowTest, ClicksOnRowsSelectWhatIsDrawn)
{
    openSurfaces(0, 4);
    // Real pointer and keyboard input through wxUIActionSimulator. The pointer goes 60 pixels into
    // the row at half its height, and Shift is held around the click when asked. The waits let the
    // system deliver each step.
    const auto click = [this](long row, bool shift) {
        wxRect rect;
        ASSERT_TRUE(panel->list().GetItemRect(row, rect));
        wxUIActionSimulator input;
        input.MouseMove(panel->list().ClientToScreen(rect.GetPosition() + wxPoint(60, rect.GetHeight() / 2)));
        pumpUntil({}, 50);
        if (shift)
            input.KeyDown(WXK_SHIFT);
        input.MouseClick();
        if (shift)
            input.KeyUp(WXK_SHIFT);
        pumpUntil({}, 100);
    };

    panel->selectNone();
    click(1, false);
    EXPECT_EQ(panel->selectedRows(), (std::vector<long>{1}));
    EXPECT_EQ(renderable(), (std::vector<bool>{false, true, false, false}));
    // A Shift-click on row 3 extends the selection from row 1 through row 3.
    click(3, true);
    EXPECT_EQ(panel->selectedRows(), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(renderable(), (std::vector<bool>{false, true, true, true}));
    // A plain click replaces the selection, so only row 0 is drawn.
    click(0, false);
    EXPECT_EQ(renderable(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(RegisterWindowTest, ToolBarOffersTheListToolsInOrder)
{
    wxToolBar* tools = nullptr;
    // Keeps the first toolbar found among the panel's children.
    for (wxWindow* child : panel->GetChildren())
        tools = tools ? tools : dynamic_cast<wxToolBar*>(child);
    ASSERT_NE(tools, nullptr);
    struct Tool
    {
        const char* label;
        wxItemKind kind;
    };
    // Ten positions, separators included, each with the label and kind it must have.
    const Tool expected[] = {
        {"Load...", wxITEM_NORMAL},     {"", wxITEM_SEPARATOR},          {"Select models", wxITEM_DROPDOWN},
        {"", wxITEM_SEPARATOR},         {"Unique colors", wxITEM_CHECK}, {"", wxITEM_SEPARATOR},
        {"Move Up", wxITEM_NORMAL},     {"Move Down", wxITEM_NORMAL},    {"", wxITEM_SEPARATOR},
        {"Delete model", wxITEM_NORMAL}};
    ASSERT_EQ(tools->GetToolsCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        ASSERT_EQ(tool->IsSeparator(), expected[i].kind == wxITEM_SEPARATOR) << i;
        if (tool->IsSeparator())
            continue;
        EXPECT_EQ(tool->GetKind(), expected[i].kind) << i;
        EXPECT_EQ(tool->GetLabel(), expected[i].label) << i;
    }
    EXPECT_EQ(tools->GetToolByPos(0)->GetShortHelp(), "Open surface files and add them to the list");
    // Sends a tool event as a click would, with the check state carried as the event's int.
    const auto click = [tools](int position, bool checked) {
        wxCommandEvent event(wxEVT_TOOL, tools->GetToolByPos(position)->GetId());
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(tools);
        tools->GetEventHandler()->ProcessEvent(event);
    };

    openSurfaces(0, 2);
    panel->selectRows({0});
    // The Select models button: with row 0 alone selected, a click selects every row; with all
    // selected, the next click selects none.
    click(2, false);
    EXPECT_EQ(panel->selectedRows(), (std::vector<long>{0, 1}));
    click(2, false);
    EXPECT_TRUE(panel->selectedRows().empty());

    // The Unique colors tool starts checked. A click carrying the unchecked state sets the setting
    // to 0.
    EXPECT_TRUE(tools->GetToolState(tools->GetToolByPos(4)->GetId()));
    click(4, false);
    EXPECT_EQ(settings.number(SettingKey::RenderSurfacesInUniqueColors), 0);
}

TEST_F(RegisterWindowTest, ShowingAndHidingIsReported)
{
    std::vector<bool> shown;
    // The handler receives the new shown state each time: false for Hide, then true for Show.
    panel->setShowHandler([&shown](bool on) { shown.push_back(on); });
    panel->Hide();
    panel->Show();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

// Counts the paint events of the busy window and keeps the gauge values they showed.
class BusyPaints : public wxEventFilter
{
  public:
    // As a global filter it sees every event processed while it exists. The destructor removes it,
    // so nothing refers to it once the test's stack object is gone.
    BusyPaints() { wxEvtHandler::AddFilter(this); }
    ~BusyPaints() override { wxEvtHandler::RemoveFilter(this); }

    std::vector<int> values;

    int FilterEvent(wxEvent& event) override
    {
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        // Any window whose top-level parent is the busy frame counts, so paints of its child
        // controls are recorded too.
        auto* busy = window ? dynamic_cast<ProgerssInfoFrame*>(wxGetTopLevelParent(window)) : nullptr;
        if (event.GetEventType() == wxEVT_PAINT && busy)
            values.push_back(busy->value());
        // Event_Skip leaves the event's normal processing unchanged.
        return Event_Skip;
    }
};

TEST_F(RegisterWindowTest, TheBusyWindowRepaintsWhileFilesLoad)
{
    BusyPaints paints;
    // Loading four files gives the busy window steps to show. A paint showing a value above zero
    // means it repainted while loading, not just when it first appeared.
    openSurfaces(0, 4);
    ASSERT_FALSE(paints.values.empty());
    EXPECT_GT(*std::max_element(paints.values.begin(), paints.values.end()), 0);
}

TEST(ProgressBusyInfoTest, ShowsTheMessageAndFollowsTheProgress)
{
    ProgerssInfoFrame* shown = nullptr;
    {
        // A message, a step count of 4 and no parent window.
        ProgressBusyInfo progress("Loading surfaces. Please wait...", 4, nullptr);
        shown = progress.frame();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IsShown());
        EXPECT_EQ(shown->GetTitle(), "Busy");
        // A short message gets a client size of 400 by 80, and update() sets the gauge value.
        EXPECT_EQ(shown->GetClientSize(), wxSize(400, 80));
        progress.update(3);
        EXPECT_EQ(shown->value(), 3);
    }
    // Destroying the progress object hides its frame. Pending events and idle processing then
    // finish the frame's deletion, after which shown is not used again.
    EXPECT_FALSE(shown->IsShown());
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

TEST(ProgressBusyInfoTest, ALongMessageWidensTheWindow)
{
    // 120 'W' characters, more than fits in 400 pixels.
    ProgressBusyInfo progress(wxString('W', 120), 1, nullptr);
    EXPECT_GT(progress.frame()->GetClientSize().x, 400);
}

} // namespace

namespace {

TEST_F(RegisterWindowTest, ARightClickOnARowOpensTheContextMenuOnce)
{
    openSurfaces(0, 3);
    panel->selectNone();
    std::vector<std::vector<wxString>> shown;
    // The callback replaces showing the menu and records each popup's labels. GetItemLabelText
    // drops mnemonics, and separators give empty labels.
    panel->setMenuPopup([&shown](wxMenu& menu, const wxPoint&) {
        std::vector<wxString> labels;
        for (const wxMenuItem* item : menu.GetMenuItems())
            labels.push_back(item->GetItemLabelText());
        shown.push_back(labels);
    });
    wxRect rect;
    ASSERT_TRUE(panel->list().GetItemRect(1, rect));
    wxUIActionSimulator input;
    input.MouseMove(panel->list().ClientToScreen(rect.GetPosition() + wxPoint(60, rect.GetHeight() / 2)));
    pumpUntil({}, 50);
    // A right click on row 1, with nothing selected, selects that row and pops the menu exactly
    // once.
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    pumpUntil({}, 300);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(panel->selectedRows(), (std::vector<long>{1}));
    EXPECT_EQ(shown[0], (std::vector<wxString>{"Select all", "Select none", "", "Rename", "Save as...", "",
                                               "Remove selected", "Clear all"}));
}

} // namespace

namespace {

// The labels of the view's context menu, submenus included, with their ids.
std::vector<std::pair<int, wxString>> viewMenuItems(niControls::niRenderWindow& view)
{
    // appendMenus fills a local menu. std::function lets the lambda call itself for submenus, so
    // items are listed depth first.
    wxMenu menu;
    view.getMenuCollection().appendMenus(menu);
    std::vector<std::pair<int, wxString>> items;
    std::function<void(const wxMenu&)> walk = [&](const wxMenu& level) {
        for (const wxMenuItem* item : level.GetMenuItems()) {
            items.emplace_back(item->GetId(), item->GetItemLabelText());
            if (item->GetSubMenu())
                walk(*item->GetSubMenu());
        }
    };
    walk(menu);
    return items;
}

TEST_F(RegisterWindowTest, TheViewsObjectsMenuAndTheListStayInStep)
{
    openSurfaces(0, 3);
    panel->selectRows({0, 2});
    panel->rename(2, "renamed");
    const auto items = viewMenuItems(view());
    // The renamed surface appears in the view's menu as "renamed #" followed by more text.
    const auto label = std::find_if(items.begin(), items.end(),
                                    [](const auto& item) { return item.second.StartsWith("renamed #"); });
    ASSERT_NE(label, items.end());

    // "Remove" of the second surface, chosen from the view's context menu.
    const auto remove =
        std::find_if(items.begin(), items.end(), [](const auto& item) { return item.second == "Remove"; });
    ASSERT_NE(remove, items.end());
    // The test takes each surface's Remove id to be four past the previous surface's, so this one
    // removes surface1, the unselected row.
    const int secondRemove = remove->first + 4;
    EXPECT_TRUE(view().getMenuCollection().onMenuCommand(secondRemove, view()));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"surface0", L"renamed"}));
    EXPECT_EQ(panel->list().GetItemCount(), 2);
    // The rows selected before, 0 and 2, stay selected as rows 0 and 1 and stay drawn.
    EXPECT_EQ(panel->selectedRows(), (std::vector<long>{0, 1}));
    EXPECT_EQ(renderable(), (std::vector<bool>{true, true}));
    EXPECT_EQ(view().getRendererCollection().getRenderers().size(), 2u);
}

} // namespace

namespace {

// While the busy window is up: where it is, and how often the 3D view paints.
class PaintsDuringLoad : public wxEventFilter
{
  public:
    // m_view is the window whose paints are counted, here the 3D canvas.
    explicit PaintsDuringLoad(wxWindow* view) : m_view(view) { wxEvtHandler::AddFilter(this); }
    ~PaintsDuringLoad() override { wxEvtHandler::RemoveFilter(this); }

    int viewPaints = 0;
    wxRect busyRect;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_PAINT)
            return Event_Skip;
        ProgerssInfoFrame* busy = nullptr;
        // The first top-level ProgerssInfoFrame, if any exists.
        for (wxWindow* window : wxTopLevelWindows)
            busy = busy ? busy : dynamic_cast<ProgerssInfoFrame*>(window);
        // Only paints while the busy window is shown count. busyRect keeps the last screen
        // rectangle seen in that time.
        if (busy && busy->IsShown()) {
            busyRect = busy->GetScreenRect();
            viewPaints += event.GetEventObject() == m_view ? 1 : 0;
        }
        return Event_Skip;
    }

  private:
    wxWindow* m_view;
};

TEST_F(RegisterWindowTest, TheBusyWindowSitsOverTheMainWindowWhichRepaintsMeanwhile)
{
    // Puts the main frame on screen at (100, 100), 900 by 500, and lets it settle before loading.
    frame->SetSize(100, 100, 900, 500);
    pumpUntil({}, 100);
    PaintsDuringLoad paints(host->getCanvas());
    openSurfaces(0, 3);
    EXPECT_GT(paints.viewPaints, 0);
    const wxPoint busyCentre = paints.busyRect.GetPosition() + paints.busyRect.GetSize() / 2;
    const wxRect main = frame->GetScreenRect();
    const wxPoint mainCentre = main.GetPosition() + main.GetSize() / 2;
    // The busy window is centred on the main frame, within 3 pixels each way.
    EXPECT_NEAR(busyCentre.x, mainCentre.x, 3);
    EXPECT_NEAR(busyCentre.y, mainCentre.y, 3);
}

} // namespace
