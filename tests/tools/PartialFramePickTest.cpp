// The progressive drawing fills the scene piece by piece. A pick a tool makes while it is still
// under way must answer from the whole scene, as it would on a finished frame: here the far half
// of the surface is drawn first, one triangle a piece, and the drawing is stopped after its
// first step, before any near triangle.

#include "tests/toolbar/ViewerFrameFixture.h"
#include "tests/tools/TestSurfaces.h"
#include "toolbar/niToolbarGL.h"
#include "tools/niEraseManipulator.h"
#include "tools/niObjectSelector.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niSmoothManipulator.h"
#include "view/RenderContext.h"
#include "view/niRenderWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using niControls::iManipulator;
using niControls::iObjectSelector;
using niControls::niEraseManipulator;
using niControls::niObjectSelector;
using niControls::niPolySurfRenderer;
using niControls::niSmoothManipulator;
using niTypes::niPoint3;

namespace {

// Each piece of the full drawing takes long enough that a step's budget ends after a few.
class SlowPieces : public niPolySurfRenderer
{
  public:
    // Only passes without context.interacting sleep, for 40 ms before delegating. This way a step
    // of the progressive drawing runs out of its budget after a few pieces, and the scene can be
    // caught half drawn.
    void render(niControls::RenderContext& context) override
    {
        if (!context.interacting)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        niPolySurfRenderer::render(context);
    }
};

// Two grids of 8 x 8 squares facing the camera, 400 units wide and 100 apart: the far one's
// triangles (0-127) come first.
constexpr int kHalf = 128;

// The grid at z = -50 comes first, so its 8 x 8 x 2 = 128 triangles take indices 0-127, and the
// grid at z = 50 takes 128-255. Each grid has 9 x 9 = 81 vertices, so the second grid's corners
// are shifted by first = 81 to point at its own copies.
std::shared_ptr<niTypes::niPolySurface> farThenNear()
{
    std::vector<niPoint3<float>> vertices;
    std::vector<niPoint3<int>> triangles;
    for (float z : {-50.0f, 50.0f}) {
        const auto grid = makeGrid(8, 200.0f, z);
        const int first = int(vertices.size());
        vertices.insert(vertices.end(), grid->vertices().begin(), grid->vertices().end());
        for (const auto& t : grid->triangles())
            triangles.push_back({t.x + first, t.y + first, t.z + first});
    }
    return makeSurface(vertices, triangles);
}

class PartialFrameTest : public ViewerFrameFixture
{
  protected:
    void SetUp() override
    {
        ViewerFrameFixture::SetUp();
        selector = &niObjectSelector::install(viewFrame());
        selector->setEnabled(true);
        renderer = std::make_shared<SlowPieces>();
        renderer->setSurface(farThenNear(), std::nullopt, 120, 120, 200, L"two squares");
        view().addRenderer(renderer);
        // The first full drawing is awaited (up to 10000 in pumpUntil), so each test starts from a
        // finished frame before drawFarHalf restarts it.
        view().restartScene();
        settle(100);
        ASSERT_TRUE(
            OrvaneTests::pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 10000));
    }

    // The scene restarted and drawn up to its first step only.
    void drawFarHalf()
    {
        // With one triangle a piece, getNextPiece counts the triangles drawn, so the checks below
        // can tell whether any of indices 128-255 was reached.
        view().setPieceLength(1);
        view().restartScene();
        view().progressiveStep();
        ASSERT_FALSE(view().getRenderContext().sceneComplete);
        const auto& order = view().getMainDrawList();
        const auto surface = std::find(order.begin(), order.end(), renderer);
        ASSERT_NE(surface, order.end());
        // The renderer must be the entry the drawing is on, with between 1 and 128 of its pieces
        // done: part of the far grid and none of the near one.
        ASSERT_EQ(view().getNextIndex(), std::size_t(surface - order.begin()));
        ASSERT_GT(view().getNextPiece(), 0u);
        ASSERT_LE(view().getNextPiece(), std::size_t(kHalf)) << "a near triangle was drawn already";
    }

    // A mouse event in the canvas with Ctrl held.
    void ctrlMouse(wxEventType type, const wxPoint& at, bool left)
    {
        // The event goes straight to the canvas's own handler, so the tool has reacted by the time
        // ProcessEvent returns. left sets the held-button state that a drag's motion events carry.
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetControlDown(true);
        event.SetLeftDown(left);
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    niEraseManipulator& startEraser(int mode)
    {
        niEraseManipulator& eraser = niEraseManipulator::install(
            view(), dynamic_cast<niControls::niToolbarGL*>(view().getToolbar()), 0);
        eraser.setSelector(selector, [] { return true; });
        view().getManipulators().activate(iManipulator::ID_ERASE);
        EXPECT_TRUE(eraser.begin(view().getSelectedRenderers(), view().getContext()));
        eraser.setMode(mode);
        return eraser;
    }

    wxPoint centre() const
    {
        const wxSize size = canvas->GetClientSize();
        // Client-area centre in canvas pixels, the point every pick and stroke here aims at. The
        // expected z of 50 shows that the near grid covers it.
        return {size.GetWidth() / 2, size.GetHeight() / 2};
    }

    niObjectSelector* selector = nullptr;
    std::shared_ptr<SlowPieces> renderer;
};

TEST_F(PartialFrameTest, EveryPickAnswersFromTheWholeScene)
{
    const struct
    {
        const char* path;
        std::function<bool(niPoint3<float>&)> pick;
    } cases[] = {
        {"point under the cursor (brush, sphere centre)",
         [this](niPoint3<float>& at) { return view().pickPoint(centre().x, centre().y, at); }},
        {"double-click point",
         [this](niPoint3<float>& at) { return selector->pointUnderCursor(centre().x, centre().y, at); }},
    };
    // Each case redraws only the far half before picking, so the drawn pixels at the centre belong
    // to the grid at z = -50. The tolerance of 2 around 50 accepts only the near grid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        drawFarHalf();
        niPoint3<float> at{0, 0, 0};
        ASSERT_TRUE(c.pick(at));
        EXPECT_NEAR(at.z, 50.0f, 2.0f) << "the near square is under the centre";
    }
}

TEST_F(PartialFrameTest, TheSmoothBrushCentreLiesOnTheNearSquare)
{
    auto tool = std::make_unique<niSmoothManipulator>(view());
    niSmoothManipulator& brush = *tool;
    view().addManipulator(std::move(tool));
    // The smooth tool starts with an empty selection. finish(true) and ID_NONE at the end cancel
    // the run and switch tools off, as in the other tests here.
    ASSERT_TRUE(brush.begin({}, view().getContext()));
    view().getManipulators().activate(iManipulator::ID_SMOOTH);
    drawFarHalf();
    ASSERT_TRUE(brush.applyBrush(centre().x, centre().y, true, false));
    ASSERT_TRUE(brush.isCentreValid());
    EXPECT_NEAR(brush.getCentre().z, 50.0f, 2.0f);
    brush.finish(true, view().getContext());
    view().getManipulators().activate(iManipulator::ID_NONE);
}

TEST_F(PartialFrameTest, TheEraserSphereCentreLiesOnTheNearSquare)
{
    niEraseManipulator& eraser = startEraser(niEraseManipulator::MODE_SPHERE);
    drawFarHalf();
    // A Ctrl motion with no button held is enough to set the sphere centre that the checks read.
    ctrlMouse(wxEVT_MOTION, centre(), false);
    ASSERT_TRUE(eraser.isCentreValid());
    EXPECT_NEAR(eraser.getCentre().z, 50.0f, 2.0f);
    eraser.finish(true, view().getContext());
    view().getManipulators().activate(iManipulator::ID_NONE);
}

TEST_F(PartialFrameTest, TheEraserVisibleOnlyCircleHidesTheNearSquareOnly)
{
    niEraseManipulator& eraser = startEraser(niEraseManipulator::MODE_CIRCLE);
    const wxPoint at = centre();
    ctrlMouse(wxEVT_LEFT_DOWN, at, true);
    // Ten motions with the button held, at x offsets -20 to 16 in steps of 4, sweep a stroke
    // across the centre. The far half is drawn after the stroke but before the release, so
    // whatever the release does works on the partial frame.
    for (int step = 0; step < 40; step += 4)
        ctrlMouse(wxEVT_MOTION, at + wxPoint(step - 20, 0), true);
    drawFarHalf();
    ctrlMouse(wxEVT_LEFT_UP, at, false);
    const auto& visible = renderer->triangleVisibility();
    // A 0 in triangleVisibility marks a hidden triangle. All of the first 128 (far grid) must
    // stay, and at least one of the last 128 (near grid) must be gone.
    ASSERT_EQ(visible.size(), std::size_t(2 * kHalf));
    EXPECT_EQ(std::count(visible.begin(), visible.begin() + kHalf, 0), 0) << "the far grid stays";
    EXPECT_GT(std::count(visible.begin() + kHalf, visible.end(), 0), 0)
        << "the near grid is erased under the stroke";
    eraser.finish(true, view().getContext());
    view().getManipulators().activate(iManipulator::ID_NONE);
}

TEST_F(PartialFrameTest, VisibleOnlySelectionKeepsToTheNearSquare)
{
    const struct
    {
        const char* path;
        std::function<void()> select;
    } cases[] = {
        {"rectangle",
         [this] {
             selector->selectInRect({{0, 0}, canvas->GetClientSize()}, 0);
         }},
    };
    // Polygon selection over the whole client area must return exactly the near grid's indices
    // 128-255 in ascending order, although only far triangles are on screen.
    selector->setSelectionType(iObjectSelector::TYPE_POLYGON);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        drawFarHalf();
        c.select();
        std::vector<int> near(kHalf);
        for (int i = 0; i < kHalf; ++i)
            near[std::size_t(i)] = kHalf + i;
        EXPECT_EQ(renderer->selection(), near);
    }
}

} // namespace
