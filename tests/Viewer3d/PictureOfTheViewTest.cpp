/*
 * Checks that pictures of the 3D view match what the view's window shows on screen. These are PNG
 * files saved at a chosen size, with or without background, and the clipboard copy. Each test
 * opens a main frame on a generated bottle model. shown() forces a full redraw and reads the back
 * buffer through OpenGL, putting the top row first, and the saved or copied picture is compared
 * with it pixel by pixel. The messages that dialogs records show whether a save was refused.
 */
#include "Viewer3d/Gui/Dialogs/SavePictureDlg.h"
#include "Viewer3d/MainFrame.h"
#include "image/niPNGFile.h"
#include "tests/Viewer3d/DialogCatcher.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/BottleFile.h"
#include "tests/support/EventPump.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/glcanvas.h>

#include <filesystem>
#include <string>
#include <vector>

using OrvaneTests::ConfigSandbox;
using OrvaneTests::DialogCatcher;
using OrvaneTests::pumpUntil;
using Zantor::Viewer3d::MainFrame;
using Zantor::Viewer3d::Gui::Dialogs::PictureChoice;
namespace fs = std::filesystem;

namespace {

// What the view's window shows, red-green-blue, top row first.
struct Shown
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

class PictureOfTheViewTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The frame is closed in TearDown, not deleted by the fixture.
        frame = new MainFrame(nullptr, "Orvane beta for Windows", wxDefaultPosition, wxSize(640, 480));
        frame->Show();
        wxTheApp->ProcessPendingEvents();
        const std::string bottle = (sandbox.root() / "bottle.obj").string();
        ASSERT_TRUE(OrvaneTests::writeBottleObj(bottle, 100, 30));
        wxArrayString files;
        files.Add(bottle);
        frame->openFiles(files, false);
    }

    void TearDown() override
    {
        frame->Close(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }

    niControls::niRenderWindow& view() { return frame->view(); }

    // Draws the view at its size as a paint does and reads the window.
    Shown shown()
    {
        view().restartScene();
        // Drawing is progressive, so the test waits until the render context reports the scene
        // complete before composing and reading.
        EXPECT_TRUE(pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 10000));
        view().overlayAndCompose();
        Shown picture;
        const wxSize size = view().getClientSize();
        picture.width = size.GetWidth();
        picture.height = size.GetHeight();
        std::vector<unsigned char> bottomUp(3 * picture.width * picture.height);
        view().makeCurrent();
        glFinish();
        // Mesa keeps the back buffer as it was drawn after the swap.
        glReadBuffer(GL_BACK);
        // With alignment 1 the rows are tightly packed. For example, a width of 641 gives 1923
        // bytes a row, which the default alignment of 4 would pad to 1924.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        // OpenGL returns the bottom row first, so the rows are copied from the last to the first
        // to put the top row first.
        for (int y = picture.height - 1; y >= 0; --y) {
            const unsigned char* row = &bottomUp[3 * std::size_t(y) * picture.width];
            picture.rgb.insert(picture.rgb.end(), row, row + 3 * picture.width);
        }
        return picture;
    }

    niTypes::niImage<unsigned char> saved(const PictureChoice& choice)
    {
        const fs::path path = sandbox.root() / "picture.png";
        EXPECT_TRUE(frame->savePicture(wxString(path.string()), choice));
        niTypes::niImage<unsigned char> picture;
        EXPECT_TRUE(niTypes::loadPNG(picture, path.wstring()));
        return picture;
    }

    // The pixels that differ between the picture and what the window shows.
    static int differences(const niTypes::niImage<unsigned char>& picture, const Shown& window)
    {
        EXPECT_EQ(picture.width, window.width);
        EXPECT_EQ(picture.height, window.height);
        // Returns -1 on a size mismatch, so a check for 0 differences fails.
        if (picture.width != window.width || picture.height != window.height)
            return -1;
        int different = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const unsigned char* p = picture.row(y) + picture.channels * x;
                const unsigned char* w = &window.rgb[3 * (std::size_t(y) * window.width + x)];
                // The picture's first and third channels are compared with the window's third and
                // first, while the middle channel is compared directly.
                different += p[0] != w[2] || p[1] != w[1] || p[2] != w[0];
            }
        }
        return different;
    }

    PictureChoice choiceOf(const wxSize& size, bool background = true, bool toolbar = true)
    {
        PictureChoice choice;
        choice.width = size.GetWidth();
        choice.height = size.GetHeight();
        choice.background = background;
        choice.toolbar = toolbar;
        return choice;
    }

    ConfigSandbox sandbox;
    DialogCatcher dialogs;
    MainFrame* frame = nullptr;
};

TEST_F(PictureOfTheViewTest, ThePictureIsWhatTheViewShowsAtThatSize)
{
    const Shown before = shown();
    ASSERT_GT(before.width, 100);
    // At the view's size, with the background and the toolbar.
    EXPECT_EQ(differences(saved(choiceOf(view().getClientSize())), before), 0);

    // At another size, drawn before the view has it.
    const wxSize other(before.width - 120, before.height - 90);
    // Saved at the smaller size while the view still has the old one. Only afterwards does the
    // frame shrink by the same 120 by 90.
    const niTypes::niImage<unsigned char> ahead = saved(choiceOf(other));
    frame->SetClientSize(frame->GetClientSize() - wxSize(120, 90));
    ASSERT_TRUE(pumpUntil([&] { return view().getClientSize() == other; }, 5000)) << view().getClientSize().x;
    // After the pump shows the new client size, the view is resized before the redraw that the
    // earlier picture must equal.
    view().resize();
    EXPECT_EQ(differences(ahead, shown()), 0);
    // No message box may appear during either save.
    EXPECT_TRUE(dialogs.messages().empty());
}

// The first frame after opening is drawn before any surface has set its own depth test: the
// grid and the axis must cross the same way then as in every frame after it.
TEST_F(PictureOfTheViewTest, AnUnchangedSceneIsDrawnTheSameEachTime)
{
    const Shown first = shown();
    // Two draws of the same scene, one right after the other, must match in every pixel.
    const Shown again = shown();
    ASSERT_EQ(first.rgb.size(), again.rgb.size());
    int different = 0;
    for (std::size_t i = 0; i < first.rgb.size(); i += 3)
        different += first.rgb[i] != again.rgb[i] || first.rgb[i + 1] != again.rgb[i + 1] ||
                     first.rgb[i + 2] != again.rgb[i + 2];
    EXPECT_EQ(different, 0);
}

TEST_F(PictureOfTheViewTest, WithoutTheBackgroundThePictureIsTransparentAroundTheSurface)
{
    const Shown window = shown();
    const niTypes::niImage<unsigned char> picture = saved(choiceOf(view().getClientSize(), false, false));
    ASSERT_EQ(picture.channels, 4);
    // The first pixel of the last row is a corner, where no surface is drawn. A zero alpha there
    // means it is transparent.
    const unsigned char* corner = picture.row(picture.height - 1);
    EXPECT_EQ(corner[3], 0);
    // The surface covers the centre, opaque and as the view shows it there.
    const int x = picture.width / 2, y = picture.height / 2;
    const unsigned char* centre = picture.row(y) + 4 * x;
    EXPECT_EQ(centre[3], 255);
    const unsigned char* w = &window.rgb[3 * (std::size_t(y) * window.width + x)];
    // The same channel swap as in differences applies at the centre.
    EXPECT_EQ(centre[0], w[2]);
    EXPECT_EQ(centre[1], w[1]);
    EXPECT_EQ(centre[2], w[0]);
}

TEST_F(PictureOfTheViewTest, SizesBeyondTheLimitAreRefusedWithAMessage)
{
    shown();
    const fs::path path = sandbox.root() / "huge.png";
    // One more than the limit on a side, which the message below reports as 8193 x 10.
    PictureChoice choice = choiceOf(wxSize(niControls::niRenderWindow::kMaxPictureSide + 1, 10));
    EXPECT_FALSE(frame->savePicture(wxString(path.string()), choice));
    // A refused size must leave no file behind.
    EXPECT_FALSE(fs::exists(path));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].text.find("8193 x 10"), std::string::npos) << dialogs.messages()[0].text;
}

TEST_F(PictureOfTheViewTest, EditCopyPicturePutsTheViewOnTheClipboard)
{
    const Shown window = shown();
    // Clearing first makes any bitmap found come from the copy command.
    wxTheClipboard->Clear();
    wxCommandEvent copy(wxEVT_MENU, MainFrame::ID_COPY_PICTURE);
    frame->ProcessWindowEvent(copy);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject data;
    const bool got = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    ASSERT_TRUE(got);
    const wxImage image = data.GetBitmap().ConvertToImage();
    ASSERT_EQ(image.GetWidth(), window.width);
    ASSERT_EQ(image.GetHeight(), window.height);
    const int x = window.width / 2, y = window.height / 2;
    const unsigned char* w = &window.rgb[3 * (std::size_t(y) * window.width + x)];
    // Unlike the saved PNG, the clipboard image is compared in the window's own channel order.
    EXPECT_EQ(image.GetRed(x, y), w[0]);
    EXPECT_EQ(image.GetGreen(x, y), w[1]);
    EXPECT_EQ(image.GetBlue(x, y), w[2]);
}

} // namespace
