#include "GLTestWindow.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>

GLTestWindow::GLTestWindow(int width, int height)
{
    frame = new wxFrame(nullptr, wxID_ANY, "view test");
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    glCanvas = new wxGLCanvas(frame, attributes, wxID_ANY, wxDefaultPosition, wxSize(width, height));
    frame->SetClientSize(width, height);
    frame->Show();
    for (int i = 0; i < 400 && !glCanvas->IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    wxTheApp->Yield(true);
    context = std::make_unique<wxGLContext>(glCanvas);
    ready = context->IsOK() && context->SetCurrent(*glCanvas);
    renderWindow = std::make_unique<niControls::niRenderWindow>();
    renderWindow->setCanvas(glCanvas, context.get());
}

GLTestWindow::~GLTestWindow()
{
    renderWindow.reset();
    context.reset();
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

void GLViewTest::SetUp()
{
    window = std::make_unique<GLTestWindow>(kWidth, kHeight);
    ASSERT_TRUE(window->isReady()) << "no current GL context";
}
