/*
 * Runs the toolbar view fixture with a niRenderWindowFrame as the host, takes the canvas from that
 * frame, and after the base setup installs the view's toolbar from the Resources folder of the
 * runtime directory.
 */
#include "tests/toolbar/ViewerFrameFixture.h"

#include <cstdlib>

wxWindow* ViewerFrameFixture::makeHost(wxFrame* parent)
{
    return new niControls::niRenderWindowFrame(parent);
}

niControls::niRenderBaseWindow* ViewerFrameFixture::findCanvas(wxWindow* window)
{
    return static_cast<niControls::niRenderWindowFrame*>(window)->getCanvas();
}

void ViewerFrameFixture::SetUp()
{
    ToolbarViewFixture::SetUp();
    // Without ORVANE_RUNTIME_DIR set, the folder becomes just "/Resources".
    const char* runtime = std::getenv("ORVANE_RUNTIME_DIR");
    buttons =
        &niControls::niViewToolbar::install(viewFrame(), wxString(runtime ? runtime : "") + "/Resources");
}
