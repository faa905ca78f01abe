/*
 * Opens a frame whose client area is one GL canvas, waits until the canvas is on screen, then
 * makes a context current on it. Teardown drops the context before the frame goes.
 */
#include "tests/support/ShownGLCanvas.h"

#include "tests/support/EventPump.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

namespace OrvaneTests {

ShownGLCanvas::ShownGLCanvas(const wxString& title, int width, int height)
{
    frame = new wxFrame(nullptr, wxID_ANY, title);
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    glCanvas = new wxGLCanvas(frame, attributes, wxID_ANY, wxDefaultPosition, wxSize(width, height));
    frame->SetClientSize(width, height);
    frame->Show();
    // Waits at most 2000 ms; if the canvas never shows, construction goes on and SetCurrent alone
    // decides ready.
    pumpUntil([this] { return glCanvas->IsShownOnScreen(); }, 2000);
    wxTheApp->Yield(true);
    glContext = std::make_unique<wxGLContext>(glCanvas);
    ready = glContext->IsOK() && glContext->SetCurrent(*glCanvas);
}

ShownGLCanvas::~ShownGLCanvas()
{
    glContext.reset();
    // wxWidgets deletes a destroyed top-level frame later, during idle handling, which the next
    // line runs.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace OrvaneTests
