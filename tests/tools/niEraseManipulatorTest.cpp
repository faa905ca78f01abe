/*
 * Drives niEraseManipulator in a 640 x 480 view fitted with the GL toolbar, feeding it wx mouse
 * and key events through the canvas as a user would. Surfaces go in as niPolySurfRenderer objects
 * and the camera is fitted to them. start() then activates the eraser and calls begin on the
 * selected renderers; while the eraser runs, erasing only clears entries in the renderers'
 * triangle and vertex visibility masks. finish(false) rebuilds each touched surface without the
 * erased triangles and the vertices no triangle uses, and raises its revision, while finish(true)
 * puts everything back. The cases cover strokes, selecting through, a prior selection, brush
 * sizes, the sphere and its octrees, the mode controls, the brush's drawing and textured save and
 * load.
 */
#include "tools/niEraseManipulator.h"
#include "TestSurfaces.h"
#include "formats/niSurfaceFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/toolbar/ToolbarViewFixture.h"
#include "toolbar/niSceneDecorations.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "tools/niBrushScale.h"
#include "tools/niPolySurfRenderer.h"
#include "view/glMatrices.h"
#include "view/iIDTranslator.h"
#include "view/niCommandResults.h"
#include "view/niCommandTables.h"

#include <GL/gl.h>
#include <wx/event.h>
#include <wx/menu.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>

using niControls::iManipulator;
using niControls::iRenderer;
using niControls::niEraseManipulator;
using niControls::niPolySurfRenderer;
using niTypes::niPoint3;
using niTypes::niPolySurface;

namespace {

using Mask = std::vector<unsigned char>;
using RendererPtr = std::shared_ptr<niPolySurfRenderer>;

// The square [-100, 100]^2 at z = 0 in two triangles, t0 (0, 1, 2) below the diagonal from
// vertex 0 to vertex 2 and t1 (0, 2, 3) above it: vertices 0 and 2 are shared, 1 belongs to t0
// alone and 3 to t1 alone.
std::shared_ptr<niPolySurface> makeSquare(float z = 0.0f)
{
    return makeSurface({{-100, -100, z}, {100, -100, z}, {100, 100, z}, {-100, 100, z}},
                       {{0, 1, 2}, {0, 2, 3}});
}

// A 640 x 480 view with the GL toolbar and the eraser, driven through the canvas's wx events.
class EraserTest : public ToolbarViewFixture
{
  protected:
    void SetUp() override
    {
        ToolbarViewFixture::SetUp();
        auto owned = std::make_unique<niControls::niToolbarGL>(&view());
        // The raw pointer is taken before ownership moves to the view, which then keeps the
        // toolbar alive for the rest of the case.
        toolbar = owned.get();
        view().setToolbar(std::move(owned));
        // A stand-in for the view's Eraser button, which the mode group hangs below.
        niControls::niTBButtonParams params;
        params.normal = solidPicture(24, 24, 90, 90, 90);
        params.x = 300;
        params.y = 5;
        eraserButton = toolbar->addButton(params);
        // install ties the eraser to the view and to this button, below which its mode group is
        // placed; the returned reference is kept for direct calls.
        eraser = &niEraseManipulator::install(view(), toolbar, eraserButton);
    }

    wxPoint centreOf(int id)
    {
        // find must know the id, since its result is dereferenced; the centre is the integer half
        // of the button rectangle in each direction.
        const niControls::niTBRect rect = toolbar->rectOf(*toolbar->find(id));
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    RendererPtr add(const std::shared_ptr<niPolySurface>& surface)
    {
        auto renderer = std::make_shared<niPolySurfRenderer>();
        renderer->setSurface(surface, std::nullopt, 200, 200, 200, L"surface");
        // The renderer is added to the view and also returned, so a case can later read its masks
        // and its surface.
        view().addRenderer(renderer);
        return renderer;
    }

    // Fits the camera to the surfaces and draws the whole scene.
    void show()
    {
        view().OnCommand(niControls::kCameraFitCommand, nullptr);
        redraw();
    }

    void redraw()
    {
        view().restartScene();
        settle();
    }

    bool start()
    {
        // The eraser is made the active manipulator before begin, which gets the view's selected
        // renderers and reports whether it found anything to erase.
        view().getManipulators().activate(iManipulator::ID_ERASE);
        return eraser->begin(view().getSelectedRenderers(), view().getContext());
    }

    wxPoint toWindow(const niPoint3<float>& p)
    {
        auto& camera = view().getCamera();
        const auto w = niControls::projectToWindow({p.x, p.y, p.z}, camera.getModelViewMatrix(),
                                                   camera.getProjectionMatrix(), camera.getViewport());
        // projectToWindow measures y from the bottom and wx from the top, so y is flipped by the
        // viewport height, and adding 0.5 rounds to the nearest pixel. For w.y = 100.3 in a
        // 480-high viewport, 480 - 100.3 + 0.5 = 380.2 gives row 380.
        return {int(w.x + 0.5), int(camera.getViewport()[3] - w.y + 0.5)};
    }

    void send(wxEventType type, const wxPoint& at, bool ctrl, bool left, int rotation = 0)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetControlDown(ctrl);
        event.SetLeftDown(left);
        event.m_wheelRotation = rotation;
        // With a delta of 120, a rotation of 120 is one wheel notch up and -120 one notch down.
        event.m_wheelDelta = 120;
        // The canvas is given as the source, as it would be for a real event.
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    // A Ctrl drag along the points: press at the first, move through the rest, release at the last.
    // The release says the button is still down, as GTK reports it.
    void stroke(const std::vector<wxPoint>& path)
    {
        send(wxEVT_LEFT_DOWN, path.front(), true, true);
        // The loop starts at the press point again, so a one-point path still gets a motion there
        // with the button down.
        for (const wxPoint& p : path)
            send(wxEVT_MOTION, p, true, true);
        send(wxEVT_LEFT_UP, path.back(), true, true);
    }

    void key(int code, bool ctrl, wxEventType type = wxEVT_KEY_DOWN)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetControlDown(ctrl);
        // Key events carry the view's centre as their position.
        event.m_x = kWidth / 2;
        event.m_y = kHeight / 2;
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    niControls::niToolbarGL* toolbar = nullptr;
    int eraserButton = 0;
    niEraseManipulator* eraser = nullptr;
};

struct Counts
{
    std::size_t vertices;
    std::size_t triangles;
    int revision;
};

// Takes the sizes and the revision at one moment, so later changes to the surface do not show in
// the returned values.
Counts countsOf(const niPolySurface& surface)
{
    return {surface.vertices().size(), surface.triangles().size(), surface.getRevision()};
}

} // namespace

TEST_F(EraserTest, AStrokeOverACentroidErasesItsTriangleAndApplyRemovesWhatNoTriangleUses)
{
    RendererPtr square = add(makeSquare());
    // A small surface far from the stroke: apply leaves it and its revision alone.
    RendererPtr aside = add(makeSurface({{80, 80, 1}, {95, 80, 1}, {95, 95, 1}}, {{0, 1, 2}}));
    show();
    ASSERT_TRUE(start());
    EXPECT_EQ(view().getManipulators().getActiveId(), iManipulator::ID_ERASE);

    // The brush (radius 20 pixels) at the centroid of t0 covers none of its corners.
    const wxPoint centroid = toWindow({100.0f / 3, -100.0f / 3, 0});
    // Vertex 1 lies more than 40 pixels to the right, twice the brush radius, so the circle cannot
    // reach it.
    ASSERT_GT((toWindow({100, -100, 0}) - centroid).x, 40);
    stroke({centroid});
    EXPECT_FALSE(eraser->isPainting());
    EXPECT_FALSE(eraser->getOverlay().isActive()) << "the stroke leaves the screen when committed";
    // Only t0 is hidden; t1 stays visible.
    EXPECT_EQ(square->triangleVisibility(), Mask({0, 1}));
    // Vertex 1 had no other triangle and is hidden at once; the shared ones stay.
    EXPECT_EQ(square->vertexVisibility(), Mask({1, 0, 1, 1}));
    EXPECT_EQ(aside->triangleVisibility(), Mask({1}));
    // Both 0x3000 bits of the renderer are set while the run hides something on it, and they are
    // cleared again when the run ends.
    EXPECT_EQ(square->hiddenFlags() & 0x3000, 0x3000);

    // Apply: t0 goes, and so does vertex 1, which no remaining triangle uses.
    eraser->finish(false, view().getContext());
    const niPolySurface& result = *square->surface();
    // Removing vertex 1 shifts vertices 2 and 3 down to 1 and 2, so t1 (0, 2, 3) becomes (0, 1,
    // 2), and vertex 1 now holds the old vertex 2 at (100, 100).
    EXPECT_EQ(result.triangles(), std::vector<niPoint3<int>>({{0, 1, 2}}));
    EXPECT_EQ(result.vertices().size(), 3u);
    EXPECT_EQ(result.vertices()[1], niPoint3<float>(100, 100, 0));
    // The rebuild raises the revision from 1 to 2, while the surface the stroke never touched
    // keeps 1.
    EXPECT_EQ(result.getRevision(), 2);
    EXPECT_EQ(aside->surface()->getRevision(), 1);
    // After apply the masks are dropped, so the rebuilt surface carries no visibility of its own.
    EXPECT_TRUE(square->triangleVisibility().empty());
    EXPECT_EQ(square->hiddenFlags() & 0x3000, 0);
    EXPECT_FALSE(eraser->hasTargets());
}

TEST_F(EraserTest, AStrokeDraggedAcrossTheViewLeavesNoGapsBetweenEvents)
{
    // As indexed below, the grid has 20 x 20 squares 10 units across over [-100, 100]^2, two
    // triangles each, numbered row by row.
    RendererPtr grid = add(makeGrid(20, 100));
    show();
    ASSERT_TRUE(start());
    // Two events 300 pixels apart: the stamps along the line join them.
    const wxPoint left = toWindow({-75, 5, 0});
    const wxPoint right = toWindow({75, 5, 0});
    send(wxEVT_LEFT_DOWN, left, true, true);
    send(wxEVT_MOTION, left, true, true);
    send(wxEVT_MOTION, right, true, true);
    // The overlay holds RGBA bytes, so byte 4 * x + 3 is the alpha of pixel x, nonzero wherever a
    // stamp was laid.
    const auto& picture = eraser->getOverlay().getPicture();
    // Both points share y = 5, so the row at left.y runs along the stroke, and every fifth pixel
    // between the two events must be covered.
    for (int x = left.x; x <= right.x; x += 5)
        EXPECT_NE(picture.row(left.y)[4 * x + 3], 0) << x;
    // This release reports the button up, unlike the releases sent by stroke.
    send(wxEVT_LEFT_UP, right, true, false);

    // Every square crossed by the line y = 5 between x = -70 and 70 lost both triangles.
    for (int i = 3; i < 17; ++i) {
        // Square row 10 spans y from 0 to 10 and so holds y = 5. Column i spans x from -100 + 10 i
        // to -90 + 10 i, so i = 3 to 16 covers -70 to 70.
        const std::size_t square = std::size_t(10 * 20 + i);
        EXPECT_EQ(grid->triangleVisibility()[2 * square], 0) << i;
        EXPECT_EQ(grid->triangleVisibility()[2 * square + 1], 0) << i;
    }
    EXPECT_EQ(grid->triangleVisibility()[0], 1) << "the far corner is untouched";
}

TEST_F(EraserTest, WithSelectThroughReleasedASurfaceBehindAnotherSurvives)
{
    // Two grids of 2 x 2 squares, each with a vertex at the middle that six triangles share: the
    // back one fills the view, the front one covers its middle 30 units nearer the camera.
    RendererPtr back = add(makeGrid(2, 100, 0.0f));
    RendererPtr front = add(makeGrid(2, 40, 30.0f));
    show();
    // Counts the triangles the run has hidden on one renderer.
    const auto hiddenCount = [](const RendererPtr& r) {
        return std::count(r->triangleVisibility().begin(), r->triangleVisibility().end(), 0);
    };

    for (bool visibleOnly : {true, false}) {
        SCOPED_TRACE(visibleOnly ? "visible only" : "select through");
        // The second argument answers whether only what is seen may be erased; this loop runs once
        // with each answer.
        eraser->setSelector(nullptr, [visibleOnly] { return visibleOnly; });
        ASSERT_TRUE(start());
        stroke({toWindow({0, 0, 30})});
        // The brush at the front grid's middle takes the six triangles around its middle vertex.
        EXPECT_EQ(hiddenCount(front), 6);
        // The back grid's middle lies directly behind the front one's, so it loses its six
        // triangles only when selecting through.
        EXPECT_EQ(hiddenCount(back), visibleOnly ? 0 : 6);
        // Beside the front grid the back one is what is seen: its corner vertex 6 takes its one
        // triangle, t5 (3, 7, 6).
        stroke({toWindow({-95, 95, 0})});
        EXPECT_EQ(back->triangleVisibility()[5], 0);
        // Cancelling and redrawing restores both grids before the next pass.
        eraser->finish(true, view().getContext());
        redraw();
    }
}

namespace {

// A selection set before the eraser starts, together with the triangle and vertex masks that begin
// should leave.
struct SelectionCase
{
    const char* name;
    int type;
    std::vector<int> indices;
    Mask triangles;
    Mask vertices;
};

class EraseSelection : public EraserTest, public testing::WithParamInterface<SelectionCase>
{
};

} // namespace

TEST_P(EraseSelection, TheSelectionIsErasedAtBeginAndCancelBringsItBack)
{
    const SelectionCase& c = GetParam();
    RendererPtr square = add(makeSquare());
    show();
    // The selection is set before start, so begin erases it straight away.
    square->setSelection(c.type, c.indices);
    ASSERT_TRUE(start());
    EXPECT_EQ(square->triangleVisibility(), c.triangles);
    EXPECT_EQ(square->vertexVisibility(), c.vertices);
    EXPECT_EQ(square->hiddenFlags() & 0x3000, 0x3000);

    // Cancel: the surface keeps its 4 vertices, 2 triangles and revision 1, the masks and flags
    // clear, and the selection is not given back.
    eraser->finish(true, view().getContext());
    EXPECT_EQ(countsOf(*square->surface()).vertices, 4u);
    EXPECT_EQ(countsOf(*square->surface()).triangles, 2u);
    EXPECT_EQ(square->surface()->getRevision(), 1);
    EXPECT_TRUE(square->triangleVisibility().empty());
    EXPECT_TRUE(square->vertexVisibility().empty());
    EXPECT_EQ(square->hiddenFlags() & 0x3000, 0);
    EXPECT_FALSE(square->hasSelection());
}

// Polygon 0 hides t0 and also vertex 1, which only t0 uses. Vertex 2 is in both triangles, so both
// go, yet vertices 0, 1 and 3 stay visible. An object selection with no indices hides nothing,
// though the flags are still set.
INSTANTIATE_TEST_SUITE_P(
    Types, EraseSelection,
    testing::Values(SelectionCase{"Polygon", iRenderer::SELECT_POLYGON, {0}, {0, 1}, {1, 0, 1, 1}},
                    // Every triangle at a selected vertex goes; its other corners stay visible.
                    SelectionCase{"Vertex", iRenderer::SELECT_VERTEX, {2}, {0, 0}, {1, 1, 0, 1}},
                    SelectionCase{"Nothing", iRenderer::SELECT_OBJECT, {}, {1, 1}, {1, 1, 1, 1}}),
    [](const testing::TestParamInfo<SelectionCase>& test) { return test.param.name; });

TEST_F(EraserTest, WithoutARenderableSurfaceTheEraserDoesNotStart)
{
    RendererPtr hidden = add(makeSquare());
    // The only surface is not renderable, so the eraser has nothing to work on.
    hidden->setRenderable(false);
    show();
    EXPECT_FALSE(eraser->canBegin());
    EXPECT_FALSE(start());
    EXPECT_FALSE(eraser->hasTargets());
}

TEST_F(EraserTest, BrushSizeStaysWithinItsBoundsOnScreenInBothModes)
{
    const RendererPtr square = add(makeSquare());
    show();
    ASSERT_TRUE(start());
    // Pixels for the circle; model units at the surface's centre for the sphere.
    const float perPixel = niControls::niBrushScale::worldPerPixel(
        view().getCamera(), niControls::niBrushScale::surfaceCentre(*square));
    struct Bound
    {
        int mode;
        float pixel;
    };
    // Half the smaller side of the 640 x 480 view.
    for (const Bound& bound :
         {Bound{niEraseManipulator::MODE_CIRCLE, 1.0f}, Bound{niEraseManipulator::MODE_SPHERE, perPixel}}) {
        eraser->setMode(bound.mode);
        const auto radius = [&] {
            return bound.mode == niEraseManipulator::MODE_CIRCLE ? eraser->getCircleRadius()
                                                                 : eraser->getSphereRadius();
        };
        // Both brushes are bounded between 3 and 240 pixels, 240 being half the 480-pixel height.
        const float lowest = 3.0f * bound.pixel;
        const float highest = 240.0f * bound.pixel;
        // 35 presses of '[' are enough to reach the lower bound.
        for (int i = 0; i < 35; ++i)
            key('[', false);
        EXPECT_GE(radius(), lowest) << bound.mode;
        // A radius below lowest / 0.9 shows the brush got all the way down to the bound rather
        // than stopping a step above it.
        EXPECT_LT(radius() * 0.9f, lowest) << bound.mode;
        for (int i = 0; i < 65; ++i)
            key(i % 2 ? ']' : '}', false);
        EXPECT_LE(radius(), highest) << bound.mode;
        // A radius above highest / 1.1 shows the brush got all the way up to the bound.
        EXPECT_GT(radius() * 1.1f, highest) << bound.mode;
    }
}

// A surface stored in metres, in millimetres or in tenths of a millimetre looks alike once framed:
// the sphere starts at the same size on screen and goes from a few pixels to half the view.
TEST_F(EraserTest, TheSphereFollowsTheViewWhateverTheModelsUnit)
{
    std::vector<float> startPixels;
    RendererPtr previous;
    // The three grids are 1, 100 and 10000 units across.
    for (const float across : {1.0f, 100.0f, 10000.0f}) {
        SCOPED_TRACE(across);
        // Only one grid is in the view at a time, so the fit frames that grid alone.
        if (previous)
            view().getRendererCollection().removeRenderer(previous.get());
        const RendererPtr grid = add(makeGrid(40, across / 2));
        previous = grid;
        show();
        ASSERT_TRUE(start());
        eraser->setMode(niEraseManipulator::MODE_SPHERE);
        const float perPixel = niControls::niBrushScale::worldPerPixel(
            view().getCamera(), niControls::niBrushScale::surfaceCentre(*grid));
        ASSERT_GT(perPixel, 0.0f);
        // The starting radius in pixels, compared at the end across the three grids to within 1%.
        startPixels.push_back(eraser->getSphereRadius() / perPixel);
        for (int i = 0; i < 80; ++i)
            key('[', false);
        // 80 presses of '[' take the sphere down to its 3-pixel floor.
        EXPECT_NEAR(eraser->getSphereRadius() / perPixel, 3.0f, 0.4f);
        // The smallest sphere erases a few vertices, not the surface.
        send(wxEVT_MOTION, toWindow({0, 0, 0}), true, false);
        send(wxEVT_MOTION, toWindow({0, 0, 0}), true, true);
        const auto erased = std::count(grid->vertexVisibility().begin(), grid->vertexVisibility().end(), 0);
        EXPECT_GE(erased, 1);
        // At the floor only a few grid vertices fall inside: at least one and at most nine.
        EXPECT_LE(erased, 9);
        for (int i = 0; i < 80; ++i)
            key(']', false);
        EXPECT_NEAR(eraser->getSphereRadius() / perPixel, 240.0f, 24.0f);
        eraser->finish(true, view().getContext());
        // The eraser is switched off, so the next grid starts a fresh run.
        view().getManipulators().activate(iManipulator::ID_NONE);
    }
    EXPECT_NEAR(startPixels[1], startPixels[0], startPixels[0] * 0.01f);
    EXPECT_NEAR(startPixels[2], startPixels[0], startPixels[0] * 0.01f);
}

TEST_F(EraserTest, TheWheelSizesTheBrushOnlyWithCtrlAndOtherwiseZoomsTheCamera)
{
    add(makeSquare());
    show();
    ASSERT_TRUE(start());
    const wxPoint middle(kWidth / 2, kHeight / 2);
    auto& camera = view().getCamera();
    const auto modelView = camera.getModelViewMatrix();
    const auto projection = camera.getProjectionMatrix();

    send(wxEVT_MOTION, middle, true, false); // sets the brush cursor
    EXPECT_EQ(eraser->getCursor(), middle);
    send(wxEVT_MOUSEWHEEL, middle, true, false, 120);
    // Ctrl with one notch up scales the 20-pixel circle by 1.1 to 22, and one notch down then
    // scales it by 0.9 to 19.8; the camera is left as it was.
    EXPECT_FLOAT_EQ(eraser->getCircleRadius(), 20.0f * 1.1f);
    send(wxEVT_MOUSEWHEEL, middle, true, false, -120);
    EXPECT_FLOAT_EQ(eraser->getCircleRadius(), 20.0f * 1.1f * 0.9f);
    EXPECT_TRUE(camera.getModelViewMatrix() == modelView && camera.getProjectionMatrix() == projection);

    // Without Ctrl the wheel goes to the camera, and the brush keeps its 19.8.
    send(wxEVT_MOUSEWHEEL, middle, false, false, 120);
    EXPECT_FLOAT_EQ(eraser->getCircleRadius(), 20.0f * 1.1f * 0.9f);
    EXPECT_FALSE(camera.getModelViewMatrix() == modelView && camera.getProjectionMatrix() == projection)
        << "without Ctrl the camera zooms";

    // Releasing Ctrl takes the brush off the screen, and its cursor becomes (-1, -1).
    key(WXK_CONTROL, false, wxEVT_KEY_UP);
    EXPECT_EQ(eraser->getCursor(), wxPoint(-1, -1));
}

TEST_F(EraserTest, TheSphereErasesTheVerticesWithinItsRadiusOfThePointUnderTheCursor)
{
    RendererPtr grid = add(makeGrid(20, 100));
    show();
    ASSERT_TRUE(start());
    // No octree exists while the eraser is in circle mode.
    EXPECT_EQ(eraser->getOctreeCount(), 0u);
    view().OnCommand("Manipulator: Erase set mode sphere", nullptr);
    EXPECT_EQ(eraser->getOctreeCount(), 1u) << "switching the mode during a run builds the octrees";
    niControls::niCommandResults mode;
    view().OnCommand("Manipulator: Erase get mode", &mode);
    EXPECT_EQ(mode.value, niEraseManipulator::MODE_SPHERE);

    const wxPoint middle = toWindow({0, 0, 0});
    send(wxEVT_MOTION, middle, true, false);
    ASSERT_TRUE(eraser->isCentreValid());
    // In sphere mode with a valid centre the eraser reports the final layer.
    EXPECT_EQ(eraser->getLayer(), iRenderer::LAYER_FINAL);
    EXPECT_EQ(std::count(grid->vertexVisibility().begin(), grid->vertexVisibility().end(), 0), 0)
        << "moving without the button erases nothing";
    send(wxEVT_MOTION, middle, true, true);

    // The sphere's centre is the surface point under the cursor, here the grid's middle.
    const niPoint3<float> centre = eraser->getCentre();
    EXPECT_NEAR(centre.x, 0.0f, 1.0f);
    EXPECT_NEAR(centre.y, 0.0f, 1.0f);
    const auto& vertices = grid->surface()->vertices();
    int hidden = 0;
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        const float dx = vertices[v].x - centre.x;
        const float dy = vertices[v].y - centre.y;
        const float dz = vertices[v].z - centre.z;
        const float radius = eraser->getSphereRadius();
        // A vertex must be hidden exactly when it lies strictly inside the radius, so the check
        // uses < and not <=.
        const bool inside = dx * dx + dy * dy + dz * dz < radius * radius;
        EXPECT_EQ(grid->vertexVisibility()[v] == 0, inside) << v;
        hidden += inside ? 1 : 0;
    }
    EXPECT_GE(hidden, 9);
    const auto& triangles = grid->surface()->triangles();
    // A triangle must be hidden exactly when at least one of its corners is.
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        const auto& mask = grid->vertexVisibility();
        const bool touched = !mask[std::size_t(triangles[k].x)] || !mask[std::size_t(triangles[k].y)] ||
                             !mask[std::size_t(triangles[k].z)];
        EXPECT_EQ(grid->triangleVisibility()[k] == 0, touched) << k;
    }

    eraser->finish(false, view().getContext());
    // A 20 x 20 grid has 21 x 21 vertices, and apply drops every hidden one.
    EXPECT_EQ(grid->surface()->vertices().size(), 21u * 21u - std::size_t(hidden));
    EXPECT_EQ(grid->surface()->getRevision(), 2);
}

TEST_F(EraserTest, ASurfaceTheOctreeCannotHoldLeavesTheSphereErasingNothing)
{
    RendererPtr square = add(makeSquare());
    show();
    ASSERT_TRUE(start());
    // A NaN coordinate gives the octree a vertex it cannot place.
    square->surface()->vertices()[3].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NO_THROW(view().OnCommand("Manipulator: Erase set mode sphere", nullptr));
    // The mode still changes, but with no octree the sphere erases nothing.
    EXPECT_EQ(eraser->getMode(), niEraseManipulator::MODE_SPHERE);
    EXPECT_EQ(eraser->getOctreeCount(), 0u);
    send(wxEVT_MOTION, toWindow({0, 0, 0}), true, true);
    EXPECT_EQ(square->triangleVisibility(), Mask({1, 1}));
    eraser->finish(true, view().getContext());
}

namespace {

// Local menu ids become global ones 100 higher.
class PlusHundred : public niControls::iIDTranslator
{
  public:
    int toGlobal(int localId) override { return localId + 100; }
};

} // namespace

TEST_F(EraserTest, TheModeIsChosenInAToolbarGroupShownWhileErasingOrInTheContextMenu)
{
    add(makeSquare());
    show();
    // The ids of the group's head button and of its two choices.
    const auto [head, circle, sphere] = eraser->getModeButtonIds();
    EXPECT_FALSE(toolbar->find(head)->isVisible());
    wxMenu idle;
    PlusHundred ids;
    // appendItems reports whether it added anything; while the eraser is off it adds no mode
    // items.
    EXPECT_FALSE(eraser->appendItems(idle, ids)) << "no mode items while the eraser is off";

    ASSERT_TRUE(start());
    ASSERT_TRUE(toolbar->find(head)->isVisible());
    EXPECT_GT(toolbar->rectOf(*toolbar->find(head)).top, toolbar->rectOf(*toolbar->find(eraserButton)).bottom)
        << "the group hangs below the Eraser button";
    const wxPoint headAt = centreOf(head);
    click(headAt.x, headAt.y);
    settle();
    ASSERT_TRUE(toolbar->find(sphere)->isVisible()) << "the head opens its choices";
    const wxPoint sphereAt = centreOf(sphere);
    click(sphereAt.x, sphereAt.y);
    EXPECT_EQ(eraser->getMode(), niEraseManipulator::MODE_SPHERE);
    // Choosing the sphere during a run builds the octree for the one surface.
    EXPECT_EQ(eraser->getOctreeCount(), 1u);

    view().OnCommand("Manipulator: Erase set mode circle", nullptr);
    EXPECT_TRUE(toolbar->findButton(circle)->isPressed()) << "a command moves the choice along";
    EXPECT_FALSE(toolbar->findButton(sphere)->isPressed());

    wxMenu menu;
    ASSERT_TRUE(eraser->appendItems(menu, ids));
    // The menu carries the translated ids, so the circle item is found as 100 + MENU_CIRCLE, and
    // it is checked for the current mode.
    EXPECT_TRUE(menu.FindItem(100 + niEraseManipulator::MENU_CIRCLE)->IsChecked());
    // onMenuCommand takes the local id, not the translated one.
    eraser->onMenuCommand(niEraseManipulator::MENU_SPHERE, view());
    EXPECT_EQ(eraser->getMode(), niEraseManipulator::MODE_SPHERE);

    eraser->finish(true, view().getContext());
    // Ending the run hides the group again.
    EXPECT_FALSE(toolbar->find(head)->isVisible());
}

TEST_F(EraserTest, TheBrushIsARedCircleOutlineOrATranslucentSphereAtTheSurface)
{
    // The background and the light of the viewer, without the grid.
    auto decorations = std::make_shared<niControls::niSceneDecorations>();
    decorations->setGridVisible(false);
    view().setDecorations(decorations, decorations->getGrid(), decorations->getAxis());
    add(makeSquare());
    show();
    ASSERT_TRUE(start());
    const wxPoint middle(kWidth / 2, kHeight / 2);
    // The overlay's bytes hold red at index 2 and alpha at index 3; a pixel counts as red when
    // those two are above 200 and the other two are below 60.
    const auto red = [](const niTypes::niImage<unsigned char>& picture, int x, int y) {
        const unsigned char* p = picture.row(y) + 4 * x;
        return p[2] > 200 && p[1] < 60 && p[0] < 60 && p[3] > 200;
    };
    send(wxEVT_MOTION, middle, true, false);
    niTypes::niImage<unsigned char> drawn = overlay();
    // The outline at radius 20 may fall on the 20th or the 19th pixel from the centre, so either
    // one counts.
    EXPECT_TRUE(red(drawn, middle.x + 20, middle.y) || red(drawn, middle.x + 19, middle.y));
    EXPECT_TRUE(red(drawn, middle.x, middle.y - 20) || red(drawn, middle.x, middle.y - 19));
    // The circle is only an outline, so its centre is not red.
    EXPECT_FALSE(red(drawn, middle.x, middle.y));
    send(wxEVT_MOTION, middle, false, false);
    drawn = overlay();
    EXPECT_FALSE(red(drawn, middle.x + 20, middle.y)) << "without Ctrl there is no brush";

    eraser->setMode(niEraseManipulator::MODE_SPHERE);
    send(wxEVT_MOTION, middle, true, false);
    ASSERT_TRUE(eraser->isCentreValid());
    // The final pass: the tool drawn over the finished scene.
    view().makeCurrent();
    niControls::niFrameBufferObject* sceneBuffer =
        view().getBuffer(niControls::niRenderWindow::BUFFER_SCENE, 0);
    sceneBuffer->bind();
    view().getCamera().applyEye(0);
    const auto pixelAt = [](int x, int y) {
        std::array<unsigned char, 4> rgba{};
        // glReadPixels counts rows from the bottom, so window row y is buffer row kHeight - 1 - y;
        // y = 0 reads row kHeight - 1.
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    const auto plain = pixelAt(middle.x, middle.y);
    // A pixel 100 to the right of the centre is read as well, to show the brush leaves it as it
    // was.
    const auto plainBeside = pixelAt(middle.x + 100, middle.y);
    eraser->render(view().getContext());
    glFinish();
    const auto covered = pixelAt(middle.x, middle.y);
    const auto beside = pixelAt(middle.x + 100, middle.y);
    sceneBuffer->unbind();
    // Alpha 100 of white over the grey surface.
    EXPECT_GT(covered[0], plain[0] + 10);
    EXPECT_LT(covered[0], 250) << "the ball is see-through";
    EXPECT_EQ(beside, plainBeside) << "outside the ball the surface is as before";
    key(WXK_CONTROL, false, wxEVT_KEY_UP);
    // Releasing Ctrl removes the sphere's centre.
    EXPECT_FALSE(eraser->isCentreValid());
}

namespace {

using Texel = std::array<int, 3>;
using CornerKey = std::array<float, 9>;

// A picture in which every pixel has its own colour: red 16 x column, green 16 x row.
std::shared_ptr<niTypes::niImage<unsigned char>> makeRamp(int blue)
{
    // 16 x 16 pixels with 3 channels, 48 bytes per row.
    auto image = std::make_shared<niTypes::niImage<unsigned char>>(16, 16, 3, 48);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* pixel = image->row(y) + 3 * x;
            // 16 x column reaches at most 240, so every value fits in a byte.
            pixel[0] = static_cast<unsigned char>(16 * x);
            pixel[1] = static_cast<unsigned char>(16 * y);
            pixel[2] = static_cast<unsigned char>(blue);
        }
    return image;
}

// The texture colour at the mean of a triangle's corner coordinates.
Texel texelOf(const niPolySurface& surface, std::size_t k)
{
    const niTypes::niTextureMaterial* material = &surface.wholeTexture();
    std::array<niTypes::niPoint2<float>, 3> uv;
    if (surface.hasMaterials()) {
        // triangleTable gives each triangle its material and its position in that material's
        // lists; a negative material means the triangle has no texture, which is marked with -1.
        const auto entry = surface.triangleTable()[k];
        if (entry.material < 0)
            return {-1, -1, -1};
        material = &surface.materials()[std::size_t(entry.material)];
        const auto& corners = material->indices[std::size_t(entry.position)];
        uv = {material->coordinates[std::size_t(corners.x)], material->coordinates[std::size_t(corners.y)],
              material->coordinates[std::size_t(corners.z)]};
    } else {
        const auto& t = surface.triangles()[k];
        uv = {material->coordinates[std::size_t(t.x)], material->coordinates[std::size_t(t.y)],
              material->coordinates[std::size_t(t.z)]};
    }
    const auto& image = *material->image;
    const float u = (uv[0].x + uv[1].x + uv[2].x) / 3.0f;
    const float v = (uv[0].y + uv[1].y + uv[2].y) / 3.0f;
    // The mean u picks the column, and v is flipped because row 0 is the image's top: u = 0.5 and
    // v = 0.9 on the 16-pixel ramp give column 8 and row int(0.1 * 16) = 1.
    const int x = std::clamp(int(u * float(image.width)), 0, image.width - 1);
    const int y = std::clamp(int((1.0f - v) * float(image.height)), 0, image.height - 1);
    const unsigned char* pixel = image.row(y) + image.channels * x;
    return {pixel[0], pixel[1], pixel[2]};
}

// Each triangle by its corner positions (which a writer may renumber), with its texture colour.
std::map<CornerKey, Texel> texelsByCorners(const niPolySurface& surface)
{
    std::map<CornerKey, Texel> texels;
    for (std::size_t k = 0; k < surface.triangles().size(); ++k) {
        const auto& t = surface.triangles()[k];
        std::array<niPoint3<float>, 3> corners{surface.vertices()[std::size_t(t.x)],
                                               surface.vertices()[std::size_t(t.y)],
                                               surface.vertices()[std::size_t(t.z)]};
        // Rotating the smallest corner to the front keeps the winding but makes the key the same
        // whichever corner a file lists first.
        std::rotate(corners.begin(),
                    std::min_element(corners.begin(), corners.end(),
                                     [](const auto& a, const auto& b) {
                                         return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
                                     }),
                    corners.end());
        texels[{corners[0].x, corners[0].y, corners[0].z, corners[1].x, corners[1].y, corners[1].z,
                corners[2].x, corners[2].y, corners[2].z}] = texelOf(surface, k);
    }
    return texels;
}

// A 4 x 4 grid over [-100, 100]^2 with a texture coordinate per vertex.
std::shared_ptr<niPolySurface> perVertexTextured()
{
    auto grid = makeGrid(4, 100);
    grid->wholeTexture().image = makeRamp(128);
    for (const auto& p : grid->vertices())
        grid->wholeTexture().coordinates.push_back({(p.x + 100) / 200, (p.y + 100) / 200});
    return grid;
}

// The same grid with two materials, the left and the right half, each with its own picture and
// three coordinates of its own per triangle.
std::shared_ptr<niPolySurface> twoMaterials()
{
    auto grid = makeGrid(4, 100);
    for (int side = 0; side < 2; ++side) {
        niTypes::niTextureMaterial& material = grid->addMaterial();
        // Blue 0 on the left and 255 on the right keeps the two pictures apart.
        material.image = makeRamp(side == 0 ? 0 : 255);
    }
    for (std::size_t k = 0; k < grid->triangles().size(); ++k) {
        const auto& t = grid->triangles()[k];
        const auto& a = grid->vertices()[std::size_t(t.x)];
        // A triangle goes to the left material when its first corner has x < 0.
        niTypes::niTextureMaterial& material = grid->materials()[a.x < 0 ? 0 : 1];
        material.triangles.push_back(int(k));
        // Each triangle appends three coordinates of its own and indexes them from where the list
        // ended.
        const int first = int(material.coordinates.size());
        material.indices.push_back({first, first + 1, first + 2});
        for (int corner : {t.x, t.y, t.z}) {
            const auto& p = grid->vertices()[std::size_t(corner)];
            material.coordinates.push_back({(p.x + 100) / 200, (p.y + 100) / 200});
        }
    }
    // With the materials filled in, the triangle table is rebuilt so that each triangle points at
    // its material entry, which texelOf reads.
    grid->rebuildTriangleTable();
    grid->rebuildUntexturedTriangles();
    return grid;
}

struct RoundTripCase
{
    const char* name;
    const char* extension;
    // Builds the surface to be saved.
    std::shared_ptr<niPolySurface> (*make)();
};

class EraseRoundTrip : public EraserTest, public testing::WithParamInterface<RoundTripCase>
{
  protected:
    // Paths in the scratch folder take the case's extension, so one stem names either a .ply or an
    // .obj file.
    std::string file(const std::string& stem) const { return folder.file(stem + GetParam().extension); }

    OrvaneTests::ScratchFolder folder{"orvane-erase"};
};

} // namespace

TEST_P(EraseRoundTrip, AnErasedTexturedSurfaceSavesAndLoadsWithItsTexturesInPlace)
{
    std::string reason;
    // The surface goes through the file first, so the reference and the copy to be erased both
    // start from what the format stores.
    ASSERT_TRUE(niTypes::saveSurface(*GetParam().make(), file("scan"), &reason)) << reason;
    niPolySurface original;
    ASSERT_TRUE(niTypes::loadSurface(original, file("scan"), &reason)) << reason;
    auto work = std::make_shared<niPolySurface>();
    // The second load is the copy that gets erased; the first load stays as the reference.
    ASSERT_TRUE(niTypes::loadSurface(*work, file("scan"), &reason)) << reason;
    // The 4 x 4 grid has 32 triangles.
    ASSERT_EQ(work->triangles().size(), 32u);

    RendererPtr renderer = add(work);
    show();
    // Two triangles of the left column, one of the right half and one in the middle go.
    renderer->setSelection(iRenderer::SELECT_POLYGON, {0, 1, 14, 17});
    ASSERT_TRUE(start());
    // The stroke erases more, on top of the four selected triangles.
    stroke({toWindow({62.5f, 87.5f, 0})});
    eraser->finish(false, view().getContext());
    // Fewer than 28 triangles left shows the stroke took at least one triangle beyond the
    // selection.
    ASSERT_LT(work->triangles().size(), 32u - 4u);
    EXPECT_EQ(work->getRevision(), 2);

    ASSERT_TRUE(niTypes::saveSurface(*work, file("erased"), &reason)) << reason;
    niPolySurface loaded;
    ASSERT_TRUE(niTypes::loadSurface(loaded, file("erased"), &reason)) << reason;
    EXPECT_EQ(loaded.vertices().size(), work->vertices().size());
    EXPECT_EQ(loaded.triangles().size(), work->triangles().size());

    const std::map<CornerKey, Texel> before = texelsByCorners(original);
    const std::map<CornerKey, Texel> after = texelsByCorners(loaded);
    // There is one map entry per loaded triangle, so no two triangles share the same corners.
    ASSERT_EQ(after.size(), loaded.triangles().size());
    for (const auto& [corners, texel] : after) {
        const auto found = before.find(corners);
        ASSERT_NE(found, before.end()) << "a triangle the file did not have";
        // Every triangle that survives keeps the colour it had in the first load.
        EXPECT_EQ(texel, found->second);
        EXPECT_NE(texel[0], -1) << "every triangle stays textured";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EraseRoundTrip,
                         testing::Values(RoundTripCase{"TexturedPly", ".ply", perVertexTextured},
                                         RoundTripCase{"MultiMaterialObj", ".obj", twoMaterials}),
                         [](const testing::TestParamInfo<RoundTripCase>& test) { return test.param.name; });
