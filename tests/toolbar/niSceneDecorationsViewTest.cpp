/*
 * Tests the decorations inside a shown view canvas of 320 x 240. The fixture gives the view a
 * shared niSceneDecorations together with its grid and axis, the way the main frame wires them.
 * One test restarts the scene and reads the scene buffer back; the other checks the view kept the
 * same grid and axis.
 */
#include "toolbar/niSceneDecorations.h"

#include "view/niFrameBufferObject.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"

#include "tests/support/EventPump.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <memory>

using niControls::niRenderBaseWindow;
using niControls::niSceneDecorations;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A shown view canvas whose scene starts with the decorations, as the main frame wires them.
class DecoratedViewTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "decorations test");
        canvas =
            new niRenderBaseWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), 0, "canvas");
        frame->SetClientSize(kWidth, kHeight);
        frame->Show();
        ASSERT_TRUE(OrvaneTests::pumpUntil(
            [this] {
                // Waits up to 2000 ms for the exact size, since the buffer height check below
                // depends on it.
                return canvas->IsShownOnScreen() && canvas->GetClientSize() == wxSize(kWidth, kHeight);
            },
            2000));
        // The fixture and the view both hold the shared decorations.
        canvas->getRenderWindow().setDecorations(decorations, decorations->getGrid(), decorations->getAxis());
    }

    void TearDown() override
    {
        frame->Destroy();
        // Runs the deferred deletion of the frame before the next test.
        wxTheApp->ProcessIdle();
    }

    // Made when the fixture is built, before SetUp hands it to the view.
    std::shared_ptr<niSceneDecorations> decorations = std::make_shared<niSceneDecorations>();
    wxFrame* frame = nullptr;
    niRenderBaseWindow* canvas = nullptr;
};

} // namespace

TEST_F(DecoratedViewTest, SceneStartsWithGradientFromBlackAtTheBottomToWhiteAtTheTop)
{
    niControls::niRenderWindow& view = canvas->getRenderWindow();
    // Restarting draws the scene afresh into the scene buffer, which is read back below.
    view.restartScene();
    niControls::niFrameBufferObject* scene = view.getBuffer(niControls::niRenderWindow::BUFFER_SCENE, 0);
    ASSERT_NE(scene, nullptr);
    // Made current so readPixels reads this view's buffer.
    view.makeCurrent();
    niTypes::niImage<unsigned char> picture;
    scene->readPixels(picture, false);
    ASSERT_EQ(picture.height, kHeight);
    const unsigned char* top = picture.row(0);
    const unsigned char* bottom = picture.row(kHeight - 1);
    for (int channel = 0; channel < 3; ++channel) {
        // The top row must be near white and the bottom row near black in every colour channel.
        EXPECT_GE(top[channel], 252);
        EXPECT_LE(bottom[channel], 3);
    }
    // The light received the view's render settings while the scene was drawn.
    EXPECT_FALSE(decorations->getLight()->isBackLightOn()) << "the view's default back faces are black";
}

TEST_F(DecoratedViewTest, ViewTakesGridAndAxisForItsGridSwitch)
{
    // The view's grid switch must work on the very grid and axis the decorations draw.
    EXPECT_EQ(canvas->getRenderWindow().getGrid(), decorations->getGrid());
    EXPECT_EQ(canvas->getRenderWindow().getAxis(), decorations->getAxis());
}
