#include "toolbar/niViewToolbar.h"
#include "geometry/niPolySurface.h"
#include "tests/toolbar/ToolbarViewFixture.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "tools/niPolySurfRenderer.h"
#include "view/niCommandResults.h"
#include "view/niRenderWindowFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>

using niControls::niTBButton;
using niControls::niViewToolbar;

namespace {

class ViewToolbarTest : public ToolbarViewFixture
{
  protected:
    wxWindow* makeHost(wxFrame* parent) override { return new niControls::niRenderWindowFrame(parent); }
    niControls::niRenderBaseWindow* findCanvas(wxWindow* window) override
    {
        return static_cast<niControls::niRenderWindowFrame*>(window)->getCanvas();
    }

    void SetUp() override
    {
        ToolbarViewFixture::SetUp();
        const char* runtime = std::getenv("ORVANE_RUNTIME_DIR");
        buttons = &niViewToolbar::install(*static_cast<niControls::niRenderWindowFrame*>(host),
                                          wxString(runtime ? runtime : "") + "/Resources");
    }

    niControls::niTBRect rectOf(niViewToolbar::Button button)
    {
        buttons->getToolbar().layout();
        return buttons->getToolbar().rectOf(*buttons->getButton(button));
    }
    wxPoint centreOf(niViewToolbar::Button button)
    {
        const niControls::niTBRect rect = rectOf(button);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void clickOn(niViewToolbar::Button button)
    {
        const wxPoint at = centreOf(button);
        click(at.x, at.y);
    }
    int ask(const char* command)
    {
        niControls::niCommandResults results;
        view().OnCommand(command, &results);
        return results.value;
    }

    niViewToolbar* buttons = nullptr;
};

int countRed(const niTypes::niImage<unsigned char>& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* pixel = picture.row(y);
        for (int x = 0; x < picture.width; ++x, pixel += 4)
            count += pixel[2] > 150 && pixel[1] < 80 && pixel[0] < 80;
    }
    return count;
}

TEST_F(ViewToolbarTest, ButtonsComeInTheirOrderWithApplyAndCancelHiddenUntilATool)
{
    std::vector<int> expected;
    for (int button = 0; button < niViewToolbar::BUTTON_COUNT; ++button)
        expected.push_back(buttons->getId(static_cast<niViewToolbar::Button>(button)));
    EXPECT_EQ(buttons->getToolbar().getElementIds(), expected);
    EXPECT_EQ(expected.front(), 1);

    EXPECT_FALSE(buttons->getButton(niViewToolbar::BUTTON_APPLY)->isVisible());
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_GRID));
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_TEXTURE));
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_SOLID));
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_BLACK));
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_WIREFRAME));
    EXPECT_EQ(buttons->getButton(niViewToolbar::BUTTON_STEREO)->isVisible(),
              static_cast<niControls::niRenderWindowFrame*>(host)->isStereoButtonAllowed());

    settle();
    view().refresh();
    screen();
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_HOME).left, 5);
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_HOME).top, 5);
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_FIT).left, 5 + 32 + 4);
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_GRID).left, 5 + 2 * 36 + 4);

    buttons->setToolButtonsShown(true);
    const wxSize size = canvas->GetClientSize();
    const niControls::niTBRect apply = rectOf(niViewToolbar::BUTTON_APPLY);
    EXPECT_EQ(apply.left, size.GetWidth() - 101);
    EXPECT_EQ(apply.top, size.GetHeight() - 51);
    EXPECT_EQ(apply.right - apply.left, 32) << "the picture beside the program was loaded";
    EXPECT_EQ(rectOf(niViewToolbar::BUTTON_CANCEL).left, size.GetWidth() - 51);
}

TEST_F(ViewToolbarTest, WireframeInTheOpenedRenderModeGroupChangesTheDrawnSurface)
{
    auto surface = std::make_shared<niTypes::niPolySurface>();
    surface->vertices() = {{-300, -300, 0}, {300, -300, 0}, {300, 300, 0}, {-300, 300, 0}};
    surface->triangles() = {{0, 1, 2}, {0, 2, 3}};
    auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
    renderer->setSurface(surface, std::nullopt, 255, 0, 0, L"square");
    view().addRenderer(renderer);
    view().OnCommand("Render: Light off", nullptr);
    view().restartScene();
    const int solidRed = countRed(scene());
    ASSERT_GT(solidRed, 10000);

    clickOn(niViewToolbar::BUTTON_RENDER_MODE);
    ASSERT_TRUE(buttons->getButton(niViewToolbar::BUTTON_RENDER_MODE)->isOpen());
    clickOn(niViewToolbar::BUTTON_WIREFRAME);
    EXPECT_EQ(ask("Render: Render get"), 1);
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_WIREFRAME));
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_SOLID));
    EXPECT_FALSE(buttons->getButton(niViewToolbar::BUTTON_RENDER_MODE)->isOpen());
    view().restartScene();
    EXPECT_LT(countRed(scene()), solidRed / 4);
}

TEST_F(ViewToolbarTest, SwitchesReachTheViewAndUnconnectedToolsStayReleased)
{
    clickOn(niViewToolbar::BUTTON_GRID);
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_GRID));
    clickOn(niViewToolbar::BUTTON_LIGHT);
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_LIGHT));
    EXPECT_EQ(view().getRendererCollection().getDefaultSettings().lightOn, 0);

    clickOn(niViewToolbar::BUTTON_ERASER);
    EXPECT_FALSE(buttons->isPressed(niViewToolbar::BUTTON_ERASER));
    std::vector<bool> calls;
    buttons->setAction(niViewToolbar::BUTTON_ERASER, [&calls](bool on) { calls.push_back(on); });
    clickOn(niViewToolbar::BUTTON_ERASER);
    EXPECT_TRUE(buttons->isPressed(niViewToolbar::BUTTON_ERASER));
    EXPECT_EQ(calls, std::vector<bool>{true});
}

} // namespace
