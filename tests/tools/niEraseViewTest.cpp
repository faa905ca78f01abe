#include "TestSurfaces.h"
#include "tests/toolbar/ViewerFrameFixture.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niViewToolbar.h"
#include "tools/niEraseManipulator.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niViewTools.h"
#include "view/niRenderWindowFrame.h"

#include <wx/event.h>

#include <algorithm>
#include <cstddef>
#include <optional>

using niControls::iManipulator;
using niControls::niEraseManipulator;
using niControls::niViewToolbar;

namespace {

// The view as the viewer builds it: its frame, its toolbar and its tools, showing a 20 x 20
// grid over [-100, 100]^2.
class EraseViewTest : public ViewerFrameFixture
{
  protected:
    void SetUp() override
    {
        ViewerFrameFixture::SetUp();
        niControls::addViewTools(view());
        renderer = std::make_shared<niControls::niPolySurfRenderer>();
        renderer->setSurface(makeGrid(20, 100), std::nullopt, 200, 200, 200, L"grid");
        view().addRenderer(renderer);
        view().OnCommand("Camera: Fit", nullptr);
        view().restartScene();
        settle();
    }

    niEraseManipulator& eraser()
    {
        return *dynamic_cast<niEraseManipulator*>(view().getManipulators().find(iManipulator::ID_ERASE));
    }

    void send(wxEventType type, const wxPoint& at, bool left, bool ctrl = true)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetControlDown(ctrl);
        event.SetLeftDown(left);
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    std::shared_ptr<niControls::niPolySurfRenderer> renderer;
};

} // namespace

TEST_F(EraseViewTest, TheEraserButtonStartsARunWithItsModeGroupAndApplyRemovesTheStroke)
{
    // Pressed with the mouse; the release comes where no element is, as when the button row
    // moves under the pointer because a tool came on.
    niControls::niToolbarGL& bar = buttons->getToolbar();
    const niControls::niTBRect button = bar.rectOf(*bar.find(buttons->getId(niViewToolbar::BUTTON_ERASER)));
    send(wxEVT_LEFT_DOWN, wxPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2), true,
         false);
    send(wxEVT_LEFT_UP, wxPoint(kWidth / 2, kHeight / 2), false, false);
    ASSERT_EQ(view().getManipulators().getActiveId(), iManipulator::ID_ERASE);
    ASSERT_TRUE(eraser().hasTargets());
    niControls::niToolbarGL& toolbar = buttons->getToolbar();
    const int head = eraser().getModeButtonIds()[0];
    ASSERT_NE(head, -1) << "the mode group joined the view's toolbar";
    EXPECT_TRUE(toolbar.find(head)->isVisible());
    const niControls::niTBRect place = toolbar.rectOf(*toolbar.find(head));
    const int width = canvas->GetClientSize().GetWidth();
    EXPECT_EQ(place.left, width - 1 - niEraseManipulator::kModeGroupLeft);
    EXPECT_LT(place.right, width) << "inside the view";
    EXPECT_EQ(place.top, niEraseManipulator::kModeGroupTop);

    // A Ctrl press and release in the middle erases the triangles there; the release, over the
    // stroke's picture on the toolbar, ends the stroke.
    const wxPoint middle(kWidth / 2, kHeight / 2);
    send(wxEVT_LEFT_DOWN, middle, true);
    send(wxEVT_LEFT_UP, middle, true);
    EXPECT_FALSE(eraser().isPainting());
    const auto& mask = renderer->triangleVisibility();
    const auto hidden = std::size_t(std::count(mask.begin(), mask.end(), 0));
    ASSERT_GT(hidden, 0u);

    buttons->click(niViewToolbar::BUTTON_APPLY);
    EXPECT_EQ(view().getManipulators().getActiveId(), 0);
    EXPECT_EQ(renderer->surface()->triangles().size(), 800u - hidden);
    EXPECT_EQ(renderer->surface()->getRevision(), 2);
    EXPECT_FALSE(toolbar.find(head)->isVisible());
}
