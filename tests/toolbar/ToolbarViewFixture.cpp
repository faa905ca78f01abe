/*
 * Builds a shown frame around a view canvas for toolbar tests and gives them ways to drive it and
 * read it back. SetUp calls the virtual makeHost and then findCanvas, so a derived fixture can put
 * another window between the frame and the canvas, and it then waits until the canvas is shown and
 * laid out. Mouse helpers hand synthetic events straight to the canvas's own handler. The readers
 * settle the event loop first so a pending redraw lands before pixels are taken from the screen or
 * from the view's overlay and scene buffers.
 */
#include "tests/toolbar/ToolbarViewFixture.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/utils.h>

void ToolbarViewFixture::SetUp()
{
    frame = new wxFrame(nullptr, wxID_ANY, "toolbar test", wxPoint(0, 0));
    host = makeHost(frame);
    frame->SetClientSize(kWidth, kHeight);
    frame->Show();
    canvas = findCanvas(host);
    ASSERT_NE(canvas, nullptr);
    // Waits up to 4000 ms for the canvas to be on screen and wider than 320 pixels, half of
    // kWidth, so later pixel coordinates fall inside it.
    ASSERT_TRUE(OrvaneTests::pumpUntil(
        [this] { return canvas->IsShownOnScreen() && canvas->GetClientSize().GetWidth() > kWidth / 2; },
        4000));
    settle(60);
}

void ToolbarViewFixture::TearDown()
{
    frame->Destroy();
    // Destroy only schedules the deletion; running idle processing carries it out before the next
    // test builds its own frame.
    wxTheApp->ProcessIdle();
}

wxWindow* ToolbarViewFixture::makeHost(wxFrame* parent)
{
    return new niControls::niRenderBaseWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), 0,
                                              "canvas");
}

niControls::niRenderBaseWindow* ToolbarViewFixture::findCanvas(wxWindow* window)
{
    // A host that is not a render base window gives null here, which the assertion in SetUp
    // reports.
    return dynamic_cast<niControls::niRenderBaseWindow*>(window);
}

void ToolbarViewFixture::mouse(wxEventType type, int x, int y)
{
    // Positions are canvas client coordinates, and the event never passes through the windowing
    // system, so the real pointer does not move.
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
}

void ToolbarViewFixture::click(int x, int y)
{
    // Hovering first gives the toolbar the same order of motion, then press, that a real pointer
    // produces.
    moveTo(x, y);
    mouse(wxEVT_LEFT_DOWN, x, y);
    mouse(wxEVT_LEFT_UP, x, y);
}

wxImage ToolbarViewFixture::screen()
{
    settle();
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxScreenDC screenDC;
    const wxPoint origin = canvas->GetScreenPosition();
    // Copies what is actually on screen at the canvas's place, so anything lying over the window
    // shows up in the result.
    memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screenDC, origin.x, origin.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

std::array<int, 3> ToolbarViewFixture::screenPixel(int x, int y)
{
    const wxImage picture = screen();
    return {picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)};
}

niTypes::niImage<unsigned char> ToolbarViewFixture::overlay()
{
    settle();
    // The overlay is redrawn before it is read so it reflects the toolbar's current elements, and
    // the view's context is made current so the read comes from this view.
    view().redrawOverlay();
    view().makeCurrent();
    niTypes::niImage<unsigned char> picture;
    view().getBuffer(niControls::niRenderWindow::BUFFER_OVERLAY, 0)->readPixels(picture, true);
    return picture;
}

niTypes::niImage<unsigned char> ToolbarViewFixture::scene()
{
    settle();
    view().makeCurrent();
    niTypes::niImage<unsigned char> picture;
    view().getBuffer(niControls::niRenderWindow::BUFFER_SCENE, 0)->readPixels(picture, true);
    return picture;
}

niTypes::niImage<unsigned char> solidPicture(int width, int height, int red, int green, int blue, int alpha)
{
    niTypes::niImage<unsigned char> picture(width, height, 4, -1);
    for (int y = 0; y < height; ++y) {
        unsigned char* pixel = picture.row(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            // Bytes go blue, green, red, alpha; solidPicture(1, 1, 255, 0, 0) holds 0, 0, 255,
            // 255.
            pixel[0] = static_cast<unsigned char>(blue);
            pixel[1] = static_cast<unsigned char>(green);
            pixel[2] = static_cast<unsigned char>(red);
            pixel[3] = static_cast<unsigned char>(alpha);
        }
    }
    return picture;
}
