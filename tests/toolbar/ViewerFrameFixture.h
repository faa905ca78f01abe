#pragma once

#include "tests/toolbar/ToolbarViewFixture.h"
#include "toolbar/niViewToolbar.h"
#include "view/niRenderWindowFrame.h"

// The 3D view as the viewer builds it: the canvas inside its frame, with the view's toolbar
// installed from the pictures of the runtime folder. Tests add the tools they drive.
class ViewerFrameFixture : public ToolbarViewFixture
{
  protected:
    wxWindow* makeHost(wxFrame* parent) override;
    niControls::niRenderBaseWindow* findCanvas(wxWindow* host) override;
    void SetUp() override;

    niControls::niRenderWindowFrame& viewFrame()
    {
        return *static_cast<niControls::niRenderWindowFrame*>(host);
    }

    niControls::niViewToolbar* buttons = nullptr;
};
