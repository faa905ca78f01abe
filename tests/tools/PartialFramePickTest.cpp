// The progressive drawing fills the scene piece by piece. A pick a tool makes while it is still
// under way must answer from the whole scene, as it would on a finished frame: here the far half
// of the surface is drawn first, one triangle a piece, and the drawing is stopped after its
// first step, before any near triangle.

#include "tests/toolbar/ViewerFrameFixture.h"
#include "tests/tools/TestSurfaces.h"
#include "tools/niObjectSelector.h"
#include "tools/niPolySurfRenderer.h"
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

using niControls::iObjectSelector;
using niControls::niObjectSelector;
using niControls::niPolySurfRenderer;
using niTypes::niPoint3;

namespace {

// Each piece of the full drawing takes long enough that a step's budget ends after a few.
class SlowPieces : public niPolySurfRenderer
{
  public:
    void render(niControls::RenderContext& context) override
    {
        if (!context.interacting)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        niPolySurfRenderer::render(context);
    }
};

// Two squares facing the camera, 100 units apart: the far one's triangles (0-3) come first.
std::shared_ptr<niTypes::niPolySurface> farThenNear()
{
    std::vector<niPoint3<float>> vertices;
    for (float z : {-50.0f, 50.0f}) {
        for (const auto& [x, y] :
             {std::pair{-200.0f, -200.0f}, {200.0f, -200.0f}, {200.0f, 200.0f}, {-200.0f, 200.0f}})
            vertices.push_back({x, y, z});
    }
    std::vector<niPoint3<int>> triangles;
    for (int square : {0, 4}) {
        for (int copy = 0; copy < 2; ++copy) {
            triangles.push_back({square, square + 1, square + 2});
            triangles.push_back({square, square + 2, square + 3});
        }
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
        view().restartScene();
        settle(100);
        ASSERT_TRUE(
            OrvaneTests::pumpUntil([this] { return view().getRenderContext().sceneComplete; }, 10000));
    }

    // The scene restarted and drawn up to its first step only.
    void drawFarHalf()
    {
        view().setPieceLength(1);
        view().restartScene();
        view().progressiveStep();
        ASSERT_FALSE(view().getRenderContext().sceneComplete);
        const auto& order = view().getMainDrawList();
        const auto surface = std::find(order.begin(), order.end(), renderer);
        ASSERT_NE(surface, order.end());
        ASSERT_EQ(view().getNextIndex(), std::size_t(surface - order.begin()));
        ASSERT_GT(view().getNextPiece(), 0u);
        ASSERT_LE(view().getNextPiece(), 4u) << "a near triangle was drawn already";
    }

    wxPoint centre() const
    {
        const wxSize size = canvas->GetClientSize();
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        drawFarHalf();
        niPoint3<float> at{0, 0, 0};
        ASSERT_TRUE(c.pick(at));
        EXPECT_NEAR(at.z, 50.0f, 2.0f) << "the near square is under the centre";
    }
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
    selector->setSelectionType(iObjectSelector::TYPE_POLYGON);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        drawFarHalf();
        c.select();
        EXPECT_EQ(renderer->selection(), (std::vector<int>{4, 5, 6, 7}));
    }
}

} // namespace
