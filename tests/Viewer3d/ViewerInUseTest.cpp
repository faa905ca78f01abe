// The main frame as a user meets it: what a newly opened file looks like, the surface list
// pane, menus that follow the view, and the window coming back as it was left.

#include "Viewer3d/Gui/Widgets/RegisterWindow.h"
#include "Viewer3d/MainFrame.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/Viewer3d/DialogCatcher.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/EventPump.h"
#include "view/niCommandResults.h"
#include "view/niFrameBufferObject.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <vector>

using OrvaneTests::ConfigSandbox;
using OrvaneTests::DialogCatcher;
using OrvaneTests::pumpUntil;
using Zantor::Viewer3d::MainFrame;
namespace fs = std::filesystem;

namespace {

class ViewerInUseTest : public testing::Test
{
  protected:
    void SetUp() override { frame = makeFrame(); }

    void TearDown() override { closeFrame(); }

    static MainFrame* makeFrame()
    {
        auto* made = new MainFrame(nullptr, "Orvane beta for Windows", wxDefaultPosition, wxSize(700, 600));
        made->Show();
        wxTheApp->ProcessPendingEvents();
        return made;
    }

    void closeFrame()
    {
        if (!frame)
            return;
        frame->Close(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        frame = nullptr;
    }

    // A closed box of side 2 * half centred at (x, x, x), or a flat square when flat is set.
    wxString boxFile(const std::string& name, float half, float x = 0, bool flat = false)
    {
        niTypes::niPolySurface surface;
        const float depth = flat ? 0 : half;
        for (int corner = 0; corner < 8; ++corner)
            surface.vertices().push_back({x + (corner & 1 ? half : -half), x + (corner & 2 ? half : -half),
                                          x + (corner & 4 ? depth : -depth)});
        surface.triangles() = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                               {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        const fs::path path = sandbox.root() / name;
        EXPECT_TRUE(niTypes::saveSurface(surface, path.string()));
        return wxString(path.string());
    }

    void open(const std::vector<wxString>& paths)
    {
        wxArrayString list;
        for (const wxString& path : paths)
            list.Add(path);
        frame->openFiles(list, false);
    }

    niControls::niRenderWindow& view() { return frame->view(); }

    // The finished scene, three bytes a pixel.
    std::vector<unsigned char> scene()
    {
        view().restartScene();
        EXPECT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 5000));
        niControls::niFrameBufferObject* buffer =
            view().getBuffer(niControls::niRenderWindow::BUFFER_SCENE, 0);
        if (!buffer)
            return {};
        const auto picture = buffer->readPixels(false);
        const unsigned char* first = picture->row(0);
        return std::vector<unsigned char>(first, first + 3 * buffer->getWidth() * buffer->getHeight());
    }

    // The share of pixels that differ from the empty view's.
    double coverage(const std::vector<unsigned char>& empty)
    {
        const std::vector<unsigned char> now = scene();
        if (now.size() != empty.size() || now.empty())
            return 0;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < now.size(); i += 3) {
            const int difference = std::abs(now[i] - empty[i]) + std::abs(now[i + 1] - empty[i + 1]) +
                                   std::abs(now[i + 2] - empty[i + 2]);
            changed += difference > 24 ? 1 : 0;
        }
        return double(changed) / double(now.size() / 3);
    }

    int ask(const char* command)
    {
        niControls::niCommandResults results;
        view().OnCommand(command, &results);
        return results.value;
    }

    ConfigSandbox sandbox;
    DialogCatcher dialogs;
    MainFrame* frame = nullptr;
};

// The sample scan is some 200 units across; files from other tools come in metres or
// micrometres, and a part may be small or a building large.
TEST_F(ViewerInUseTest, AFirstFileOfAnySizeFillsAGoodPartOfTheView)
{
    for (float half : {0.05f, 100.0f, 100000.0f}) {
        SCOPED_TRACE(half);
        closeFrame();
        frame = makeFrame();
        const std::vector<unsigned char> empty = scene();
        open({boxFile("box.ply", half, half / 2)});
        const double covered = coverage(empty);
        EXPECT_GT(covered, 0.15);
        EXPECT_LT(covered, 0.95);
    }
}

TEST_F(ViewerInUseTest, OpeningIntoAViewThatShowsSurfacesKeepsTheCamera)
{
    open({boxFile("first.ply", 50)});
    const niTypes::niMatrix4d placed = view().getCamera().getModelViewMatrix();
    open({boxFile("second.ply", 0.5f, 300)});
    EXPECT_EQ(view().getCamera().getModelViewMatrix(), placed);
}

// A flat square facing the viewer at the rotation centre shows the same in both projections.
TEST_F(ViewerInUseTest, SwitchingProjectionKeepsTheApparentSize)
{
    const std::vector<unsigned char> empty = scene();
    open({boxFile("square.ply", 30, 0, true)});
    const double perspective = coverage(empty);
    view().OnCommand("Camera: Ortho", nullptr);
    const double orthographic = coverage(empty);
    view().OnCommand("Camera: Perspective", nullptr);
    const double again = coverage(empty);
    ASSERT_GT(perspective, 0.05);
    EXPECT_NEAR(orthographic / perspective, 1.0, 0.05);
    EXPECT_NEAR(again / perspective, 1.0, 0.05);
}

} // namespace

namespace {

int listWidth(MainFrame& frame)
{
    wxTheApp->ProcessPendingEvents();
    pumpUntil({}, 100);
    return frame.surfaceList().GetSize().x;
}

// The divider between the view and the pane dragged by some pixels to the right (a negative
// number widens the list), the width the list then has.
int dragDivider(MainFrame& frame, int by)
{
    const wxPoint paneLeft = frame.surfaceList().GetScreenPosition();
    const wxPoint viewRight = frame.viewHost().GetScreenPosition() + wxPoint(frame.viewHost().GetSize().x, 0);
    const wxPoint divider((paneLeft.x + viewRight.x) / 2, paneLeft.y + 100);
    wxUIActionSimulator input;
    input.MouseMove(divider);
    pumpUntil({}, 50);
    input.MouseDown();
    pumpUntil({}, 50);
    input.MouseMove(divider + wxPoint(by / 2, 0));
    pumpUntil({}, 50);
    input.MouseMove(divider + wxPoint(by, 0));
    pumpUntil({}, 50);
    input.MouseUp();
    return listWidth(frame);
}

void toggleList(MainFrame& frame)
{
    wxCommandEvent event(wxEVT_MENU, MainFrame::ID_SURFACE_LIST_WINDOW);
    frame.ProcessWindowEvent(event);
}

// Narrower or wider than it started, even wider than a third of the frame, the list keeps the
// width it was dragged to when it is hidden and shown again and at the next start.
TEST_F(ViewerInUseTest, TheSurfaceListPaneStartsUsablyWideAndKeepsTheWidthItWasDraggedTo)
{
    for (int by : {60, -120}) {
        SCOPED_TRACE(by);
        closeFrame();
        fs::remove(sandbox.userFolder() / "Zantor Group/Orvane.conf");
        frame = makeFrame();
        frame->SetSize(900, 600);
        toggleList(*frame);
        const int start = listWidth(*frame);
        EXPECT_GE(start, 200);
        EXPECT_LE(start, 320);

        const int dragged = dragDivider(*frame, by);
        EXPECT_NEAR(dragged, start - by, 8);

        toggleList(*frame);
        EXPECT_FALSE(frame->isSurfaceListShown());
        toggleList(*frame);
        EXPECT_NEAR(listWidth(*frame), dragged, 4) << "shown again";

        closeFrame();
        frame = makeFrame();
        frame->SetSize(900, 600);
        toggleList(*frame);
        EXPECT_NEAR(listWidth(*frame), dragged, 4) << "at the next start";
    }
}

// Changes made in the view itself: its grid button and its context menu's camera items.
TEST_F(ViewerInUseTest, GridAndProjectionItemsFollowTheView)
{
    const auto checked = [this](int id) {
        frame->UpdateWindowUI();
        return frame->GetMenuBar()->IsChecked(id);
    };
    EXPECT_TRUE(checked(MainFrame::ID_GRID));
    frame->viewHost().setGridShown(false);
    EXPECT_FALSE(checked(MainFrame::ID_GRID));
    frame->viewHost().setGridShown(true);
    EXPECT_TRUE(checked(MainFrame::ID_GRID));

    EXPECT_TRUE(checked(MainFrame::ID_PERSPECTIVE));
    niControls::niViewCamera& camera = view().getCamera();
    camera.onMenuCommand(0, view()); // "Ortho"
    EXPECT_TRUE(checked(MainFrame::ID_ORTHOGONAL));
    EXPECT_FALSE(checked(MainFrame::ID_PERSPECTIVE));
    camera.onMenuCommand(1, view()); // "Perspective"
    EXPECT_TRUE(checked(MainFrame::ID_PERSPECTIVE));
}

TEST(SavePathTest, ANameWithoutASurfaceExtensionGetsTheChosenFilters)
{
    using Zantor::Viewer3d::Gui::Widgets::RegisterWindow;
    const struct
    {
        const char* chosen;
        int filter;
        const char* written;
    } cases[] = {
        {"/tmp/part", 0, "/tmp/part.ply"},         {"/tmp/part", 1, "/tmp/part.stl"},
        {"/tmp/part", 3, "/tmp/part.wrl"},         {"/tmp/part.OBJ", 1, "/tmp/part.OBJ"},
        {"/tmp/part.ply", 2, "/tmp/part.ply"},     {"/tmp/v1.2/part", 2, "/tmp/v1.2/part.obj"},
        {"/tmp/part.asc", 1, "/tmp/part.asc.stl"}, {"/tmp/name.aop", 1, "/tmp/name.aop"},
        {"/tmp/name.AOP", 0, "/tmp/name.AOP"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(RegisterWindow::savePathFor(item.chosen, item.filter), item.written) << item.chosen;
}

TEST_F(ViewerInUseTest, DroppedFilesOpenAfterTheDropReturns)
{
    wxArrayString files;
    files.Add(boxFile("dropped.ply", 10));
    ASSERT_TRUE(frame->GetDropTarget());
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->OnDropFiles(5, 5, files));
    EXPECT_TRUE(frame->surfaceList().entries().empty());
    EXPECT_TRUE(pumpUntil([this] { return frame->surfaceList().entries().size() == 1; }, 3000));
}

} // namespace
