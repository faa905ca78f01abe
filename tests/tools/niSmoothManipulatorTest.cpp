/*
 * Drives niSmoothManipulator through a real wxWidgets frame and render canvas, sending built mouse
 * and key events to the canvas's handler. The fixture places a noisy 41 x 41 vertex grid in the
 * view and starts the brush with begin followed by activation. It counts blue pixels in the
 * rendered scene to see the brush sphere. Tests cover when the brush may start, which vertices a
 * Ctrl hover marks, and how a Ctrl drag smooths only the patch under the sphere. They also cover
 * how the wheel and bracket keys bound the radius in screen pixels whatever the model's scale, and
 * what finish does on cancel or apply.
 */
#include "tools/niSmoothManipulator.h"
#include "tools/niBrushScale.h"

#include "TestSurfaces.h"
#include "tests/support/EventPump.h"
#include "tools/niPolySurfRenderer.h"
#include "view/iViewToolbar.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cmath>
#include <memory>
#include <random>

using niControls::iManipulator;
using niControls::iRenderer;
using niControls::niPolySurfRenderer;
using niControls::niRenderBaseWindow;
using niControls::niRenderWindow;
using niControls::niSmoothManipulator;
using niTypes::niPoint3;
using niTypes::niPolySurface;
using OrvaneTests::pumpUntil;

namespace {

// A toolbar that only remembers the hints it was asked to show.
class HintToolbar : public niControls::iViewToolbar
{
  public:
    // Holds a reference to the test's vector, so that vector must outlive the toolbar.
    explicit HintToolbar(std::vector<std::wstring>& shown) : hints(shown) {}
    void render(niControls::RenderContext&) override {}
    void showHint(const std::wstring& text) override { hints.push_back(text); }

  private:
    std::vector<std::wstring>& hints;
};

// How far each listed vertex lies from the mean of its neighbours, summed.
double roughness(const niPolySurface& surface, const std::vector<int>& vertices)
{
    // The offsets hold one entry per vertex plus one, so the neighbours of v sit at positions
    // offsets[v] through offsets[v + 1] - 1.
    const auto& offsets = surface.vertexNeighbourOffsets();
    const auto& neighbours = surface.vertexNeighbours();
    double sum = 0.0;
    for (const int v : vertices) {
        niPoint3<double> mean(0.0, 0.0, 0.0);
        const int count = offsets[v + 1] - offsets[v];
        for (int i = offsets[v]; i < offsets[v + 1]; ++i)
            for (int c = 0; c < 3; ++c)
                mean[c] += surface.vertices()[neighbours[i]][c] / count;
        const niPoint3<float>& p = surface.vertices()[v];
        // Euclidean distance from the vertex to its neighbours' mean, so noise raises the sum and
        // smoothing lowers it.
        sum += std::sqrt((p.x - mean.x) * (p.x - mean.x) + (p.y - mean.y) * (p.y - mean.y) +
                         (p.z - mean.z) * (p.z - mean.z));
    }
    return sum;
}

// A shown 320 x 240 view canvas with the smooth brush added to its tools and a 40 x 40 grid over
// [-100, 100]^2 whose interior vertices carry height noise, fitted into the view.
class SmoothBrushTest : public testing::Test
{
  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

  protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "smooth brush test");
        canvas =
            new niRenderBaseWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), 0, "canvas");
        frame->SetClientSize(kWidth, kHeight);
        frame->Show();
        // Events are pumped until the canvas is shown on screen, and the set-up fails if that does
        // not happen within the limit.
        ASSERT_TRUE(pumpUntil([this] { return canvas->IsShownOnScreen(); }, 2000));
        view().setToolbar(std::make_unique<HintToolbar>(hints));
        auto tool = std::make_unique<niSmoothManipulator>(view());
        // The view takes ownership of the tool; the test keeps a raw pointer to drive it directly.
        brush = tool.get();
        view().addManipulator(std::move(tool));

        // 40 cells over [-100, 100]^2 give 41 x 41 vertices, 5 units apart.
        surface = makeGrid(40, 100.0f);
        // A fixed seed gives the same noise, and so the same roughness, on every run.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-3.0f, 3.0f);
        for (std::size_t v = 0; v < surface->vertices().size(); ++v) {
            // Vertex v sits at column v % 41 and row v / 41. Only columns and rows 1 to 39 get
            // noise, so the border stays flat.
            const std::size_t i = v % 41, j = v / 41;
            if (i > 0 && i < 40 && j > 0 && j < 40)
                surface->vertices()[v].z = noise(random);
        }
        renderer = std::make_shared<niPolySurfRenderer>();
        // The surface is drawn as (255, 0, 0), so its pixels never count as plainly blue in
        // bluePixels.
        renderer->setSurface(surface, std::nullopt, 255, 0, 0, L"noisy");
        view().addRenderer(renderer);
        ASSERT_TRUE(view().OnCommand("Render: Light off", nullptr));
        // Fitting frames the whole grid, which sets the scale that the brush's starting radius and
        // the pixel bounds depend on.
        ASSERT_TRUE(view().OnCommand("Camera: Fit", nullptr));
        draw();
    }

    void TearDown() override
    {
        // Destroy defers deletion of a top-level window to idle time; processing idle here deletes
        // the frame before the next test builds its own.
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    niRenderWindow& view() { return canvas->getRenderWindow(); }

    void draw()
    {
        // Requiring a complete scene makes pixel reads and the drawn sphere reflect the current
        // state.
        view().restartScene();
        ASSERT_TRUE(view().getRenderContext().sceneComplete);
    }

    // Starts the brush as the view's buttons do: begin, then activation.
    bool start()
    {
        // begin gets the view's selected renderers, and when it refuses, nothing is activated.
        if (!brush->begin(view().getSelectedRenderers(), view().getContext()))
            return false;
        view().getManipulators().activate(iManipulator::ID_SMOOTH);
        return true;
    }

    void mouse(wxEventType type, int x, int y, bool control, bool left, int wheel = 0)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetControlDown(control);
        event.SetLeftDown(left);
        // One wheel notch is a rotation of 120 over a delta of 120; a rotation of -120 turns the
        // other way.
        event.m_wheelRotation = wheel;
        event.m_wheelDelta = 120;
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    void key(int code, bool control = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        // The key code and the Unicode character are both set, so a handler reading either one
        // sees the key.
        event.m_uniChar = code;
        event.SetControlDown(control);
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    // Pixels of the finished scene (blue, green, red, alpha) that are plainly blue.
    int bluePixels()
    {
        draw();
        // The bytes are blue, green, red and alpha, four per pixel, so row[4 * x] is blue and
        // row[4 * x + 2] is red.
        const auto scene = view().getBuffer(niRenderWindow::BUFFER_SCENE, 0)->readPixels(true);
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            const unsigned char* row = scene->row(y);
            for (int x = 0; x < kWidth; ++x)
                count += row[4 * x] > row[4 * x + 2] + 100;
        }
        return count;
    }

    std::vector<std::wstring> hints;
    wxFrame* frame = nullptr;
    niRenderBaseWindow* canvas = nullptr;
    niSmoothManipulator* brush = nullptr;
    std::shared_ptr<niPolySurface> surface;
    std::shared_ptr<niPolySurfRenderer> renderer;
};

// The canvas centre, (160, 120), lies over the middle of the fitted grid.
constexpr int kMiddleX = SmoothBrushTest::kWidth / 2;
constexpr int kMiddleY = SmoothBrushTest::kHeight / 2;

} // namespace

TEST_F(SmoothBrushTest, StartsOnlyWithExactlyOneVisibleSurfaceAndShowsItsHint)
{
    auto second = std::make_shared<niPolySurfRenderer>();
    // A second visible surface gives two candidates, and the brush refuses to start.
    second->setSurface(makeGrid(2, 10.0f, 50.0f), std::nullopt, 0, 255, 0, L"second");
    view().addRenderer(second);
    EXPECT_FALSE(brush->canBegin());
    EXPECT_FALSE(start());
    EXPECT_FALSE(brush->hasTargets());
    // Active id 0 means no manipulator is active.
    EXPECT_EQ(view().getManipulators().getActiveId(), 0);
    EXPECT_TRUE(hints.empty());

    // Hiding the second surface leaves one visible target.
    second->setRenderable(false);
    EXPECT_TRUE(brush->canBegin());
    // The activation command switches the tool on without reporting the command handled; the
    // view's buttons then hand it the surface.
    EXPECT_FALSE(view().OnCommand("Manipulator: Smooth", nullptr));
    EXPECT_EQ(view().getManipulators().getActiveId(), iManipulator::ID_SMOOTH);
    EXPECT_FALSE(brush->hasTargets());
    ASSERT_TRUE(start());
    ASSERT_TRUE(brush->hasTargets());
    EXPECT_EQ(brush->getTargets().front(), renderer);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0], L"Hold ctrl to activate smooth brush. Scroll mouse wheel to change brush size");

    // Finishing without revert releases the target and clears the hint with an empty string.
    brush->finish(false, view().getContext());
    EXPECT_FALSE(brush->hasTargets());
    EXPECT_EQ(hints.back(), L"");
}

TEST_F(SmoothBrushTest, CtrlMoveMarksTheVerticesInsideTheSphereWithoutChangingTheSurface)
{
    ASSERT_TRUE(start());
    // No sphere is drawn before a cursor has been placed.
    EXPECT_EQ(bluePixels(), 0);
    const auto before = surface->vertices();
    const int revision = surface->getRevision();
    const auto camera = view().getCamera().getModelViewMatrix();

    mouse(wxEVT_MOTION, kMiddleX, kMiddleY, true, false);
    ASSERT_TRUE(brush->isCentreValid());
    EXPECT_EQ(brush->getCursor(), wxPoint(kMiddleX, kMiddleY));
    const niPoint3<float> centre = brush->getCentre();
    EXPECT_LT(std::abs(centre.x), 10.0f);
    EXPECT_LT(std::abs(centre.y), 10.0f);
    // Exactly the vertices closer than the radius to the picked point are marked.
    std::vector<int> expected;
    for (std::size_t v = 0; v < before.size(); ++v) {
        const niPoint3<float> d = before[v] - centre;
        // Squared distances are compared strictly. With a radius near 50 and 5-unit spacing, about
        // π·50²/25 ≈ 314 vertices fall inside, well above the 100 checked below.
        if (d.x * d.x + d.y * d.y + d.z * d.z < brush->getRadius() * brush->getRadius())
            expected.push_back(static_cast<int>(v));
    }
    std::vector<int> marked = brush->getBrushVertices().front();
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, expected);
    EXPECT_GT(marked.size(), 100u);
    EXPECT_GT(bluePixels(), 50);

    EXPECT_EQ(surface->vertices(), before);
    EXPECT_EQ(surface->getRevision(), revision);
    EXPECT_EQ(view().getCamera().getModelViewMatrix(), camera) << "the tool kept the move from the camera";

    // Without Ctrl the sphere goes and the cursor is forgotten.
    mouse(wxEVT_MOTION, kMiddleX + 5, kMiddleY, false, false);
    EXPECT_FALSE(brush->isCentreValid());
    EXPECT_EQ(brush->getCursor(), wxPoint(-1, -1));
    EXPECT_EQ(bluePixels(), 0);
    // Off the surface nothing is found.
    mouse(wxEVT_MOTION, 2, 2, true, false);
    EXPECT_FALSE(brush->isCentreValid());
}

TEST_F(SmoothBrushTest, CtrlDragSmoothsTheNoisyPatchUnderTheBrushOnly)
{
    ASSERT_TRUE(start());
    const auto before = surface->vertices();
    const int revision = surface->getRevision();
    const auto camera = view().getCamera().getModelViewMatrix();

    // The Ctrl press already smooths once, and each of the four drag moves smooths again.
    mouse(wxEVT_LEFT_DOWN, kMiddleX, kMiddleY, true, true);
    const std::vector<int> first = brush->getBrushVertices().front();
    ASSERT_FALSE(first.empty());
    // The press has already changed the surface, so the starting roughness is measured on a copy
    // with the saved positions and the surface's neighbour data.
    const double roughBefore = [&] {
        niPolySurface original = *surface;
        original.vertices() = before;
        return roughness(original, first);
    }();
    for (int step = 1; step <= 4; ++step)
        mouse(wxEVT_MOTION, kMiddleX + step, kMiddleY, true, true);
    mouse(wxEVT_LEFT_UP, kMiddleX + 4, kMiddleY, true, false);
    EXPECT_FALSE(brush->isCentreValid());

    // One press plus four moves gives 5 revisions; the release adds none.
    EXPECT_EQ(surface->getRevision(), revision + 5) << "one revision per smoothing event";
    EXPECT_LT(roughness(*surface, first), 0.5 * roughBefore);
    EXPECT_EQ(view().getCamera().getModelViewMatrix(), camera);
    // Far from the brush and on the border nothing moved.
    int moved = 0;
    for (std::size_t v = 0; v < before.size(); ++v) {
        const niPoint3<float>& p = before[v];
        const bool border = std::abs(p.x) == 100.0f || std::abs(p.y) == 100.0f;
        // The radius is near 50, the centre is within 10 of the origin and the drag is 4 pixels,
        // so no vertex beyond 70 from the origin is expected to move. Border vertices never move.
        if (border || p.x * p.x + p.y * p.y > 70.0f * 70.0f) {
            EXPECT_EQ(surface->vertices()[v], p) << "vertex " << v;
        }
        moved += surface->vertices()[v] != p;
    }
    EXPECT_GT(moved, 100);
    // The moved vertices are found where they are now.
    mouse(wxEVT_MOTION, kMiddleX, kMiddleY, true, false);
    for (const int v : brush->getBrushVertices().front()) {
        const niPoint3<float> d = surface->vertices()[v] - brush->getCentre();
        EXPECT_LT(d.x * d.x + d.y * d.y + d.z * d.z, brush->getRadius() * brush->getRadius());
    }
}

TEST_F(SmoothBrushTest, WheelAndBracketsKeepTheRadiusAboveAFewPixelsAndWithinHalfTheView)
{
    ASSERT_TRUE(start());
    // The grid is 200 units across, framed by the fit: the brush starts at 50 units.
    EXPECT_NEAR(brush->getRadius(), 50.0f, 1.0f);
    // Without a cursor under Ctrl the wheel is the camera's.
    const float started = brush->getRadius();
    // Without Ctrl the wheel leaves the radius alone.
    mouse(wxEVT_MOUSEWHEEL, kMiddleX, kMiddleY, false, false, 120);
    EXPECT_EQ(brush->getRadius(), started);

    mouse(wxEVT_MOTION, kMiddleX, kMiddleY, true, false);
    ASSERT_TRUE(brush->isCentreValid());
    const auto camera = view().getCamera().getModelViewMatrix();
    // World units per pixel at the sphere's centre convert the pixel bounds. The largest radius is
    // half the smaller side, 0.5 × 240 = 120 pixels.
    const float perPixel = niControls::niBrushScale::worldPerPixel(view().getCamera(), brush->getCentre());
    const float largest = 0.5f * std::min(kWidth, kHeight) * perPixel;
    for (int turn = 0; turn < 20; ++turn) {
        mouse(wxEVT_MOUSEWHEEL, kMiddleX, kMiddleY, true, false, 120);
        // Each Ctrl notch grows the radius until it reaches the cap.
        EXPECT_LE(brush->getRadius(), largest * 1.001f);
    }
    EXPECT_NEAR(brush->getRadius(), largest, largest * 0.001f);
    EXPECT_EQ(view().getCamera().getModelViewMatrix(), camera) << "the tool kept the wheel from the camera";
    // '[' shrinks the radius by a factor 0.9; ']' and '}' grow it again and stop at the cap.
    key('[');
    EXPECT_NEAR(brush->getRadius(), largest * 0.9f, largest * 0.001f);
    key(']');
    key('}');
    EXPECT_NEAR(brush->getRadius(), largest, largest * 0.001f);

    // The floor is 3 pixels, and sixty shrinking notches never go below it.
    const float smallest = 3.0f * perPixel;
    for (int turn = 0; turn < 60; ++turn) {
        mouse(wxEVT_MOUSEWHEEL, kMiddleX, kMiddleY, true, false, -120);
        EXPECT_GT(brush->getRadius(), smallest * 0.999f);
    }
    for (int press = 0; press < 5; ++press)
        key('{');
    EXPECT_GT(brush->getRadius(), smallest * 0.999f);
    // Five '{' presses from the floor leave the radius between 3 pixels and one 0.9 step above, 3
    // / 0.9 ≈ 3.33 pixels.
    EXPECT_LE(brush->getRadius(), smallest / 0.9f * 1.001f);

    // The brush still finds the few vertices of the small sphere, and the drawn sphere follows
    // the radius.
    mouse(wxEVT_MOTION, kMiddleX, kMiddleY, true, false);
    EXPECT_TRUE(brush->isCentreValid());
    draw();
    // The drawn sphere takes the current radius at the next draw.
    EXPECT_EQ(brush->getSphere().radius(), brush->getRadius());
}

// A surface stored in metres, in millimetres or in tenths of a millimetre looks alike once framed:
// the brush starts at the same size on screen and goes from a few pixels to half the view.
TEST_F(SmoothBrushTest, TheBrushFollowsTheViewWhateverTheModelsUnit)
{
    std::vector<float> startPixels;
    // Grids 1, 100 and 10000 units across: the same 41 x 41 layout at three scales.
    for (const float across : {1.0f, 100.0f, 10000.0f}) {
        SCOPED_TRACE(across);
        auto grid = makeGrid(40, across / 2);
        // Every third vertex is raised by 1/200 of the width, so the relief scales with the grid.
        for (std::size_t v = 0; v < grid->vertices().size(); v += 3)
            grid->vertices()[v].z = across / 200;
        // The fixture's renderer takes the scaled grid in place of the noisy one.
        renderer->setSurface(grid, std::nullopt, 255, 0, 0, L"scaled");
        ASSERT_TRUE(view().OnCommand("Camera: Fit", nullptr));
        draw();
        ASSERT_TRUE(start());
        mouse(wxEVT_MOTION, kMiddleX, kMiddleY, true, false);
        ASSERT_TRUE(brush->isCentreValid());
        const float perPixel =
            niControls::niBrushScale::worldPerPixel(view().getCamera(), brush->getCentre());
        ASSERT_GT(perPixel, 0.0f);
        // The start radius is measured in pixels, so it can be compared across scales.
        startPixels.push_back(brush->getRadius() / perPixel);
        // The smallest brush moves a few vertices, not the surface.
        for (int press = 0; press < 60; ++press)
            key('[');
        // Sixty '[' presses reach the floor, at most one step above it: 3 / 0.9 ≈ 3.33 pixels,
        // with 1% slack.
        EXPECT_LT(brush->getRadius() / perPixel, 3.0f / 0.9f * 1.01f);
        mouse(wxEVT_MOTION, kMiddleX, kMiddleY, true, false);
        // At that size the sphere marks at most 4 vertices.
        EXPECT_LE(brush->getBrushVertices().front().size(), 4u);
        for (int press = 0; press < 60; ++press)
            key(']');
        // Sixty ']' presses reach the cap of 120 pixels.
        EXPECT_NEAR(brush->getRadius() / perPixel, 0.5f * std::min(kWidth, kHeight), 1.0f);
        // Applying and then switching the tool off lets the next pass start the brush afresh.
        brush->finish(true, view().getContext());
        view().getManipulators().activate(0);
    }
    // The start sizes agree within 2% across a factor of 10000 in scale.
    EXPECT_NEAR(startPixels[1], startPixels[0], startPixels[0] * 0.02f);
    EXPECT_NEAR(startPixels[2], startPixels[0], startPixels[0] * 0.02f);
}

TEST_F(SmoothBrushTest, CancelPutsEveryVertexBackAndCountsOneRevisionWhileApplyKeepsTheResult)
{
    for (const bool revert : {true, false}) {
        SCOPED_TRACE(revert ? "cancel" : "apply");
        const auto before = surface->vertices();
        niControls::niEventListener selector;
        // The listener given as selector is disabled while the brush runs and enabled again at
        // finish.
        brush->setSelector(&selector);
        ASSERT_TRUE(start());
        EXPECT_FALSE(selector.isEnabled());
        mouse(wxEVT_LEFT_DOWN, kMiddleX, kMiddleY, true, true);
        mouse(wxEVT_MOTION, kMiddleX + 3, kMiddleY, true, true);
        mouse(wxEVT_LEFT_UP, kMiddleX + 3, kMiddleY, true, false);
        const auto smoothed = surface->vertices();
        ASSERT_NE(smoothed, before);
        const int revision = surface->getRevision();

        brush->finish(revert, view().getContext());
        EXPECT_EQ(surface->vertices(), revert ? before : smoothed);
        // Cancelling restores the positions as one more revision; applying adds none.
        EXPECT_EQ(surface->getRevision(), revision + (revert ? 1 : 0));
        EXPECT_FALSE(brush->hasTargets());
        EXPECT_TRUE(selector.isEnabled());
        if (revert) {
            // The normals are those of the restored surface.
            niPolySurface fresh = *surface;
            // The fresh copy rebuilds its vertex normals from the restored positions for
            // comparison.
            fresh.update(niTypes::niSurface::VERTEX_NORMALS, niTypes::niSurface::VERTEX_NORMALS);
            EXPECT_EQ(surface->vertexNormals(), fresh.vertexNormals());
        }
        // Switching off and clearing the selector ready the next pass, which starts from whatever
        // surface this pass left.
        view().getManipulators().activate(0);
        brush->setSelector(nullptr);
    }
}

TEST_F(SmoothBrushTest, TheBrushWorksInTheSurfaceCoordinatesOfAScaledPlacedSurface)
{
    // Twice the size and moved by 20 along x: the sphere covers half its radius in grid units.
    niTypes::niMatrix4d placed = niTypes::niMatrix4d::scale(2.0, niPoint3<float>(0.0f, 0.0f, 0.0f));
    // Scale 2 about the origin followed by a shift of 20 along x maps a grid point x to 2x + 20.
    placed.setTranslation(niPoint3<float>(20.0f, 0.0f, 0.0f));
    renderer->setTransform(placed);
    ASSERT_TRUE(view().OnCommand("Camera: Fit", nullptr));
    draw();
    ASSERT_TRUE(start());
    mouse(wxEVT_MOTION, kMiddleX, kMiddleY, true, false);
    ASSERT_TRUE(brush->isCentreValid());
    const niPoint3<float> world = brush->getCentre();
    // Undoing the shift and then the scale maps the world centre to grid coordinates: (30, 4, 0)
    // becomes (5, 2, 0).
    const niPoint3<float> local((world.x - 20.0f) / 2.0f, world.y / 2.0f, world.z / 2.0f);
    std::vector<int> expected;
    for (std::size_t v = 0; v < surface->vertices().size(); ++v) {
        const niPoint3<float> d = surface->vertices()[v] - local;
        // The world radius is halved in grid units.
        const float localRadius = brush->getRadius() / 2.0f;
        if (d.x * d.x + d.y * d.y + d.z * d.z < localRadius * localRadius)
            expected.push_back(static_cast<int>(v));
    }
    std::vector<int> marked = brush->getBrushVertices().front();
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, expected);
}
