/*
 * Exercises the File > Open Recent submenu of a shown main frame, with settings kept in a sandbox
 * so that the list starts empty. Each test writes ASCII STL files into the sandbox and opens them
 * through the frame. It then reads three things: the submenu's file labels, the frame's
 * recentFiles() list, and the enabled state of menu ids after update-UI has run. SetUp builds the
 * frame and TearDown closes it. A test may close and reopen it in between to see which entries the
 * next frame starts with.
 */
#include "Viewer3d/Gui/Widgets/RegisterWindow.h"
#include "Viewer3d/MainFrame.h"
#include "tests/Viewer3d/DialogCatcher.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>

#include <filesystem>
#include <string>
#include <vector>

using OrvaneTests::ConfigSandbox;
using OrvaneTests::DialogCatcher;
using Zantor::Viewer3d::MainFrame;
namespace fs = std::filesystem;

namespace {

// File > Open Recent of a shown main frame in a sandboxed settings store.
class RecentFilesMenuTest : public testing::Test
{
  protected:
    void SetUp() override { open(); }
    void TearDown() override { close(); }

    void open()
    {
        // A new frame is built on each open(), so anything it lists after a reopen has come
        // through the sandboxed settings store.
        frame = new MainFrame(nullptr, "Orvane beta for Windows", wxDefaultPosition, wxSize(600, 500));
        frame->Show();
        // Handles the events queued by Show before a test looks at the menu.
        wxTheApp->ProcessPendingEvents();
    }

    void close()
    {
        // Makes close() do nothing when no frame is held, so TearDown also works after a test has
        // closed the frame itself.
        if (!frame)
            return;
        frame->Close(true);
        wxTheApp->ProcessPendingEvents();
        // wxWidgets deletes a closed top-level window only at idle time. Processing pending events
        // and idle lets the old frame go before the next open() builds another.
        wxTheApp->ProcessIdle();
        frame = nullptr;
    }

    // A one-triangle ASCII STL file.
    wxString surfaceFile(const std::string& name)
    {
        const fs::path path = sandbox.root() / name;
        // The three vertices (0, 0, 0), (1, 0, 0) and (0, 1, 0) make the one facet, and the same
        // text is written whatever the name.
        ConfigSandbox::writeFile(path, "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                                       "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n");
        return wxString(path.string());
    }

    void openFile(const wxString& path)
    {
        wxArrayString paths;
        paths.Add(path);
        // Each call puts the path at the front of the recent list, as the tests check through
        // labels() and recentFiles().
        frame->openFiles(paths, false);
    }

    // The Open Recent item is expected in the menu bar with a submenu attached.
    wxMenu& recentMenu() { return *frame->GetMenuBar()->FindItem(MainFrame::ID_OPEN_RECENT)->GetSubMenu(); }

    // The labels of the submenu's file items, top down.
    std::vector<wxString> labels()
    {
        std::vector<wxString> found;
        for (const wxMenuItem* item : recentMenu().GetMenuItems()) {
            // Only ids in ID_RECENT_FIRST..ID_RECENT_LAST count, which leaves out any other item
            // the submenu holds, such as a separator.
            if (item->GetId() >= MainFrame::ID_RECENT_FIRST && item->GetId() <= MainFrame::ID_RECENT_LAST)
                found.push_back(item->GetItemLabel());
        }
        return found;
    }

    bool isEnabled(int id)
    {
        // Update-UI handlers set the enabled state, so they run first. Otherwise IsEnabled could
        // report a state left over from before the file changed.
        frame->UpdateWindowUI();
        return frame->GetMenuBar()->IsEnabled(id);
    }

    void choose(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // Sends the command through the frame's handlers as a menu click would, without showing a
        // menu.
        frame->ProcessWindowEvent(event);
    }

    ConfigSandbox sandbox;
    // Collects dialogs the frame would show; the second test expects none after opening a recent
    // file.
    DialogCatcher dialogs;
    MainFrame* frame = nullptr;
};

TEST_F(RecentFilesMenuTest, OpenedAndSavedFilesComeFirstAndStayForTheNextStart)
{
    // An empty sandbox gives no entries, and Clear is disabled.
    EXPECT_TRUE(labels().empty());
    EXPECT_FALSE(isEnabled(MainFrame::ID_CLEAR_RECENT));
    // The second name holds an ampersand, to check how labels escape it.
    const wxString first = surfaceFile("first.stl"), second = surfaceFile("second & more.stl");
    openFile(first);
    openFile(second);
    // A label doubles the ampersand of a name, which would otherwise mark a key.
    wxString doubled = second;
    doubled.Replace("&", "&&");
    // Newest first: second was opened last, so it is "&1 " and first is "&2 ". The digit after the
    // single ampersand is the item's key.
    EXPECT_EQ(labels(), (std::vector<wxString>{"&1 " + doubled, "&2 " + first}));
    const wxString saved = wxString((sandbox.root() / "saved.ply").string());
    // Saving surface 0 under a new name records that name too, in front of the opened files.
    ASSERT_TRUE(frame->surfaceList().saveAs(0, saved));
    ASSERT_EQ(frame->recentFiles().paths(), (std::vector<wxString>{saved, second, first}));
    EXPECT_TRUE(isEnabled(MainFrame::ID_CLEAR_RECENT));

    // After a close and reopen, the new frame has the same three paths in the same order, and all
    // three are in the menu.
    close();
    open();
    EXPECT_EQ(frame->recentFiles().paths(), (std::vector<wxString>{saved, second, first}));
    EXPECT_EQ(labels().size(), 3u);
}

TEST_F(RecentFilesMenuTest, TheLastTenAreListedAndAMissingFileIsGreyedOut)
{
    std::vector<wxString> files;
    // Twelve opens, two more than the submenu shows.
    for (int i = 0; i < 12; ++i) {
        files.push_back(surfaceFile("scan" + std::to_string(i) + ".stl"));
        openFile(files.back());
    }
    const std::vector<wxString> shown = labels();
    ASSERT_EQ(shown.size(), 10u);
    // files[11], opened last, is "&1 ". files[2] is tenth and labelled "1&0 ", so its key is 0.
    // files[0] and files[1] are not listed.
    EXPECT_EQ(shown.front(), "&1 " + files[11]);
    EXPECT_EQ(shown.back(), "1&0 " + files[2]);

    // files[10] is second in the list, id ID_RECENT_FIRST + 1. With its file gone that item is
    // greyed out, while the first stays enabled.
    fs::remove(files[10].ToStdString());
    EXPECT_TRUE(isEnabled(MainFrame::ID_RECENT_FIRST));
    EXPECT_FALSE(isEnabled(MainFrame::ID_RECENT_FIRST + 1));
    // Back in its place, it can be opened again.
    surfaceFile("scan10.stl");
    // The file's existence is checked afresh on each update, so rewriting scan10.stl enables the
    // item again.
    EXPECT_TRUE(isEnabled(MainFrame::ID_RECENT_FIRST + 1));

    // Choosing an entry opens it, and it moves to the front.
    const std::size_t before = frame->surfaceList().entries().size();
    // The fifth item is files[7] (the list runs 11, 10, 9, 8, 7, ...). Choosing it adds one
    // surface, moves the path to the front and shows no dialog.
    choose(MainFrame::ID_RECENT_FIRST + 4);
    EXPECT_EQ(frame->surfaceList().entries().size(), before + 1);
    EXPECT_EQ(frame->recentFiles().paths().front(), files[7]);
    EXPECT_TRUE(dialogs.messages().empty());

    // Clear empties both menu and list and disables itself, and the next frame also starts with no
    // entries.
    choose(MainFrame::ID_CLEAR_RECENT);
    EXPECT_TRUE(labels().empty());
    EXPECT_TRUE(frame->recentFiles().paths().empty());
    EXPECT_FALSE(isEnabled(MainFrame::ID_CLEAR_RECENT));
    close();
    open();
    EXPECT_TRUE(labels().empty());
}

} // namespace
