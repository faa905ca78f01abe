/*
 * Drives the object selector inside a real viewer frame. The tests turn world points into window
 * pixels with windowOf and send wx mouse events there, then check the renderers' selections, the
 * listener's reports and the overlay pixels. SetUp installs the selector on the frame, puts a
 * RecordingListener between the selector and the frame, and enables the selector. Each test then
 * adds surfaces and fits the camera before it sends anything. Expected selections are bounded by
 * the triangles helper: triangles that lie well inside a region must be chosen, and nothing
 * outside a slightly larger region may be. makeSphere gives a closed surface for the
 * select-through test.
 */
#include "tools/niObjectSelector.h"

#include "TestSurfaces.h"
#include "tests/toolbar/ViewerFrameFixture.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niViewToolbar.h"
#include "tools/niPolySurfRenderer.h"
#include "view/glMatrices.h"
#include "view/niCommandResults.h"
#include "view/niObjectSelectorlListener.h"
#include "view/niRenderWindowFrame.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>

using niControls::iObjectSelector;
using niControls::iRenderer;
using niControls::niObjectSelector;
using niControls::niPolySurfRenderer;
using niControls::niViewToolbar;
using niTypes::niPoint3;
using Ints = std::vector<int>;

namespace {

// Bit values, so modifiers combine with | and send tests each bit on its own.
enum Modifier
{
    NONE = 0,
    CTRL = 1,
    SHIFT = 2,
    ALT = 4
};

// Every report of the selector, passed on to the frame so that the view redraws as in the program.
struct Report
{
    int type;
    std::vector<const iRenderer*> renderers;
};

// Stores each selectionChanged call as its type and raw renderer pointers, then passes the call on
// to the wrapped listener, so the frame still reacts as it would with no recorder.
class RecordingListener : public niControls::niObjectSelectorlListener
{
  public:
    explicit RecordingListener(niControls::niObjectSelectorlListener& forwardTo) : next(forwardTo) {}

    void selectionChanged(int type, const std::vector<std::shared_ptr<iRenderer>>& renderers,
                          iObjectSelector& selector) override
    {
        // Raw pointers let reports compare with grid.get() without keeping extra owners alive.
        Report report{type, {}};
        for (const auto& r : renderers)
            report.renderers.push_back(r.get());
        reports.push_back(report);
        next.selectionChanged(type, renderers, selector);
    }

    std::vector<Report> reports;

  private:
    niControls::niObjectSelectorlListener& next;
};

// A closed sphere of the radius around the origin: rings x segments quads between the poles.
std::shared_ptr<niTypes::niPolySurface> makeSphere(float radius, int rings, int segments)
{
    // Rings run from the +y pole (polar 0) to the -y pole (polar pi), giving (rings + 1) *
    // segments vertices. Each pole ring is one point repeated segments times, because sin(polar)
    // is 0 there.
    constexpr double kPi = 3.14159265358979323846;
    std::vector<niPoint3<float>> vertices;
    for (int r = 0; r <= rings; ++r) {
        const double polar = kPi * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double around = 2 * kPi * s / segments;
            vertices.push_back({float(radius * std::sin(polar) * std::cos(around)),
                                float(radius * std::cos(polar)),
                                float(radius * std::sin(polar) * std::sin(around))});
        }
    }
    std::vector<niPoint3<int>> triangles;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on ring r, and the % joins the last segment back to segment
            // 0, which closes the sphere around y. Each quad to the next ring becomes two
            // triangles, so 24 x 48 gives 2304 triangles.
            const int a = r * segments + s;
            const int b = r * segments + (s + 1) % segments;
            triangles.push_back({a, a + segments, b + segments});
            triangles.push_back({a, b + segments, b});
        }
    }
    return makeSurface(vertices, triangles);
}

class SelectorTest : public ViewerFrameFixture
{
  protected:
    void SetUp() override
    {
        ViewerFrameFixture::SetUp();
        // install attaches the selector to the frame and returns it; the fixture keeps only a raw
        // pointer.
        selector = &niObjectSelector::install(viewFrame());
        // The frame is itself the listener the recorder forwards to, so the view redraws on each
        // report.
        recorder = std::make_unique<RecordingListener>(viewFrame());
        selector->setListener(recorder.get());
        selector->setEnabled(true);
    }

    void TearDown() override
    {
        // Detached first so the selector keeps no pointer into recorder, which is destroyed with
        // the fixture.
        selector->setListener(nullptr);
        ToolbarViewFixture::TearDown();
    }

    std::shared_ptr<niPolySurfRenderer> add(const std::shared_ptr<niTypes::niPolySurface>& surface)
    {
        auto renderer = std::make_shared<niPolySurfRenderer>();
        renderer->setSurface(surface, std::nullopt, 120, 120, 200, L"surface");
        view().addRenderer(renderer);
        return renderer;
    }

    void fit()
    {
        view().OnCommand("Camera: Fit", nullptr);
        settle(60);
    }

    // The window pixel (y down) where a world point appears.
    wxPoint windowOf(const niPoint3<float>& point)
    {
        auto& camera = view().getCamera();
        const auto viewport = camera.getViewport();
        const auto at = niControls::projectToWindow({point.x, point.y, point.z}, camera.getModelViewMatrix(),
                                                    camera.getProjectionMatrix(), viewport);
        // projectToWindow counts y up from the viewport's bottom. Subtracting from viewport[3],
        // the height, gives wx's y-down pixel. The casts truncate.
        return {static_cast<int>(at.x), static_cast<int>(viewport[3] - at.y)};
    }

    void send(wxEventType type, const wxPoint& at, int modifiers, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetControlDown(modifiers & CTRL);
        event.SetShiftDown(modifiers & SHIFT);
        event.SetAltDown(modifiers & ALT);
        event.SetLeftDown(leftDown);
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    // Press with the modifiers, drag to the end with them, release with the release modifiers.
    void drag(const wxPoint& from, const wxPoint& to, int modifiers, int releaseModifiers)
    {
        // A plain motion first puts the pointer at the start before the press, as a real mouse
        // would.
        send(wxEVT_MOTION, from, modifiers, false);
        send(wxEVT_LEFT_DOWN, from, modifiers, true);
        // The midpoint motion gives the drag a sample between its ends.
        send(wxEVT_MOTION, (from + to) / 2, modifiers, true);
        send(wxEVT_MOTION, to, modifiers, true);
        // The release modifiers can differ from the press ones, because the modifiers held at
        // release choose replace, add or remove.
        send(wxEVT_LEFT_UP, to, releaseModifiers, false);
    }
    void drag(const wxPoint& from, const wxPoint& to, int modifiers) { drag(from, to, modifiers, modifiers); }

    // The triangles whose window bounding box lies inside the rectangle (within), or that
    // reaches into it (otherwise).
    std::set<int> triangles(const niPolySurfRenderer& renderer, const wxRect& rect, bool within)
    {
        const auto& surface = *renderer.surface();
        std::set<int> found;
        for (std::size_t t = 0; t < surface.triangles().size(); ++t) {
            wxRect box;
            for (int k = 0; k < 3; ++k) {
                const wxPoint p =
                    windowOf(surface.vertices()[static_cast<std::size_t>(surface.triangles()[t][k])]);
                // Each corner adds a 1 x 1 box, so the union covers every corner pixel.
                box = k == 0 ? wxRect(p, wxSize(1, 1)) : box.Union(wxRect(p, wxSize(1, 1)));
            }
            wxRect around = rect;
            // Deflate and Inflate change around in place. Shrinking by 2 px for within, or growing
            // by 2 px otherwise, keeps border triangles, where rounding can go either way, out of
            // the must-select set but in the may-select set.
            if (within ? around.Deflate(2).Contains(box) : around.Inflate(2).Intersects(box))
                found.insert(static_cast<int>(t));
        }
        return found;
    }

    static std::set<int> selected(const niPolySurfRenderer& renderer)
    {
        return {renderer.selection().begin(), renderer.selection().end()};
    }

    // in is all selected, and nothing outside near is.
    static void expectBetween(const std::set<int>& chosen, const std::set<int>& in, const std::set<int>& near)
    {
        // Bounds the selection from both sides: it must hold all of in and lie inside near. An
        // empty in would let an empty selection pass, so that case is rejected first.
        EXPECT_FALSE(in.empty());
        EXPECT_TRUE(std::includes(chosen.begin(), chosen.end(), in.begin(), in.end()));
        EXPECT_TRUE(std::includes(near.begin(), near.end(), chosen.begin(), chosen.end()));
    }

    niObjectSelector* selector = nullptr;
    std::unique_ptr<RecordingListener> recorder;
};

} // namespace

TEST_F(SelectorTest, RectangleReplacesAddsAndRemovesByTheModifiersAtRelease)
{
    auto grid = add(makeGrid(20, 200.0f));
    fit();
    const niTypes::niMatrix4d fitted = view().getCamera().getModelViewMatrix();
    selector->setSelectionType(iObjectSelector::TYPE_POLYGON);
    const wxPoint a = windowOf({-150, -150, 0});
    const wxPoint b = windowOf({0, 0, 0});
    const wxPoint c = windowOf({-50, -50, 0});
    const wxPoint d = windowOf({150, 150, 0});
    const wxRect first(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                       wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
    const wxRect second(wxPoint(std::min(c.x, d.x), std::min(c.y, d.y)),
                        wxPoint(std::max(c.x, d.x), std::max(c.y, d.y)));

    drag(a, b, NONE);
    EXPECT_FALSE(grid->hasSelection()) << "no Ctrl at the press";

    // The drag without Ctrl went to the camera and turned the view; the fitted matrix is restored
    // so the next drag hits the same pixels.
    const niTypes::niMatrix4d turned = view().getCamera().getModelViewMatrix();
    view().getCamera().setModelViewMatrix(fitted);
    drag(a, b, CTRL);
    // The model-view is unchanged after a Ctrl drag, so the camera never got these events.
    EXPECT_EQ(view().getCamera().getModelViewMatrix(), fitted)
        << "the selector sees a Ctrl drag before the camera";
    EXPECT_NE(turned, fitted) << "without Ctrl the drag turned the view";
    view().getCamera().setModelViewMatrix(fitted);
    EXPECT_EQ(grid->selectionType(), iRenderer::SELECT_POLYGON);
    expectBetween(selected(*grid), triangles(*grid, first, true), triangles(*grid, first, false));
    const std::set<int> afterFirst = selected(*grid);

    // A Ctrl press and release at one point, with no motion in between, must leave the selection
    // as it was.
    send(wxEVT_LEFT_DOWN, d, CTRL, true);
    send(wxEVT_LEFT_UP, d, CTRL, false);
    EXPECT_EQ(selected(*grid), afterFirst) << "a Ctrl click without a drag";

    // Pressed with Ctrl and released with Shift, the second rectangle adds to the first. The
    // selection then lies between the union of both inside sets and the union of both reaching
    // sets.
    drag(c, d, CTRL, SHIFT);
    std::set<int> bothIn = triangles(*grid, first, true);
    bothIn.merge(triangles(*grid, second, true));
    std::set<int> bothNear = triangles(*grid, first, false);
    bothNear.merge(triangles(*grid, second, false));
    expectBetween(selected(*grid), bothIn, bothNear);

    // Released with Alt, triangles well inside the second rectangle leave the selection, while
    // parts of the first rectangle outside the second remain.
    drag(c, d, CTRL, ALT);
    for (int t : triangles(*grid, second, true))
        EXPECT_EQ(selected(*grid).count(t), 0u) << "removed " << t;
    EXPECT_FALSE(selected(*grid).empty()) << "the rest of the first rectangle stays";

    // A Ctrl release with no other modifier replaces the selection with the second rectangle
    // alone.
    drag(c, d, CTRL);
    expectBetween(selected(*grid), triangles(*grid, second, true), triangles(*grid, second, false));

    // Both corners share x, so the rectangle has zero width; releasing it clears the selection.
    drag(c, wxPoint(c.x, d.y), CTRL);
    EXPECT_FALSE(grid->hasSelection()) << "a rectangle of no width clears";
}

TEST_F(SelectorTest, ObjectTypeSelectsTheSurfacesHitWhateverTheModifierAndEdgeSelectsNothing)
{
    auto left = add(makeGrid(4, 50.0f));
    left->setTransform(niTypes::niMatrix4d::translation({-100, 0, 0}));
    auto right = add(makeGrid(4, 50.0f));
    right->setTransform(niTypes::niMatrix4d::translation({100, 0, 0}));
    fit();
    const wxPoint onLeft = windowOf({-100, 0, 0});
    const wxPoint onRight = windowOf({100, 0, 0});
    const wxPoint offset(10, 10);

    // Object type marks the hit surface with Ints{0}, and the Alt at release does not remove it.
    drag(onLeft - offset, onLeft + offset, CTRL, ALT);
    EXPECT_EQ(left->selection(), Ints{0});
    EXPECT_FALSE(right->hasSelection());

    drag(onRight - offset, onRight + offset, CTRL, SHIFT);
    // Shift at release does not add here: the left grid loses its selection when the right one is
    // hit.
    EXPECT_FALSE(left->hasSelection()) << "the object type takes the hit list as it is";
    EXPECT_EQ(right->selection(), Ints{0});

    // An edge drag across both grids leaves neither with a selection.
    selector->setSelectionType(iObjectSelector::TYPE_EDGE);
    drag(onLeft - offset, onRight + offset, CTRL);
    EXPECT_FALSE(left->hasSelection());
    EXPECT_FALSE(right->hasSelection());
}

TEST_F(SelectorTest, SelectThroughReachesTheFarSideOfAClosedSurface)
{
    auto sphere = add(makeSphere(100.0f, 24, 48));
    fit();
    const auto& surface = *sphere->surface();
    // Whether the selection holds elements of the near (+z) and of the far half.
    const auto halves = [&](int type) {
        std::array<bool, 2> found{false, false};
        for (int index : sphere->selection()) {
            float z = 0.0f;
            if (type == iRenderer::SELECT_VERTEX) {
                z = surface.vertices()[static_cast<std::size_t>(index)].z;
            } else {
                for (int k = 0; k < 3; ++k)
                    z += surface
                             .vertices()[static_cast<std::size_t>(
                                 surface.triangles()[static_cast<std::size_t>(index)][k])]
                             .z;
            }
            found[z > 0 ? 0 : 1] = true;
        }
        return found;
    };
    const wxPoint from = windowOf({-40, -40, 0});
    const wxPoint to = windowOf({40, 40, 0});
    // Both element types run the same pair of drags: visible only, then through.
    for (int type : {iObjectSelector::TYPE_POLYGON, iObjectSelector::TYPE_VERTEX}) {
        SCOPED_TRACE(type);
        selector->setSelectionType(type);
        drag(from, to, CTRL);
        EXPECT_EQ(halves(type), (std::array<bool, 2>{true, false})) << "visible only";

        // The toolbar button turns visible-only off, and the same drag now also reaches the far
        // half. The second click restores visible-only before the next type.
        buttons->click(niViewToolbar::BUTTON_SELECT_THROUGH);
        EXPECT_FALSE(selector->isVisibleOnly());
        drag(from, to, CTRL);
        EXPECT_EQ(halves(type), (std::array<bool, 2>{true, true})) << "through";
        buttons->click(niViewToolbar::BUTTON_SELECT_THROUGH);
        EXPECT_TRUE(selector->isVisibleOnly());
    }
}

TEST_F(SelectorTest, PaintStrokeSelectsTheTrianglesUnderTheBrushAndShowsItsOutline)
{
    auto grid = add(makeGrid(40, 200.0f));
    fit();
    selector->setSelectionType(iObjectSelector::TYPE_POLYGON);
    // The "Selector: paint" command switches the method, and "Selector: get type" reports it
    // through results.value.
    view().OnCommand("Selector: paint", nullptr);
    niControls::niCommandResults results;
    view().OnCommand("Selector: get type", &results);
    EXPECT_EQ(results.value, niObjectSelector::METHOD_PAINT);

    const wxPoint from = windowOf({-100, 0, 0});
    const wxPoint to = windowOf({100, 0, 0});
    send(wxEVT_MOTION, from, CTRL, false);
    auto picture = overlay();
    const int r = static_cast<int>(selector->getBrushRadius());
    // Reads the pixel r to the left of the cursor on its row, where the brush outline passes. As
    // these checks read it, the overlay's bytes are blue, green, red, alpha.
    const unsigned char* edge = picture.row(from.y) + 4 * (from.x - r);
    EXPECT_GT(edge[2], 200) << "the brush outline is red";
    EXPECT_LT(edge[1], 60);

    send(wxEVT_LEFT_DOWN, from, CTRL, true);
    EXPECT_TRUE(selector->isPainting());
    // While painting, the stroke is an overlay element with an id of 0 or more; after the release
    // the id is negative again.
    EXPECT_GE(selector->getOverlayElementId(), 0);
    send(wxEVT_MOTION, (from + to) / 2, CTRL, true);
    send(wxEVT_MOTION, to, CTRL, true);
    picture = overlay();
    const unsigned char* painted = picture.row(from.y) + 4 * ((from.x + to.x) / 2);
    EXPECT_GT(painted[2], 0) << "the stroke shows in the overlay";
    EXPECT_GT(painted[3], 0);
    // Three brush radii below the stroke's row the overlay is fully transparent, so only a band is
    // painted.
    EXPECT_EQ(picture.row(from.y + 3 * r)[4 * ((from.x + to.x) / 2) + 3], 0);
    // Ctrl still held and, as GTK reports a release, the button still down.
    send(wxEVT_LEFT_UP, to, CTRL, true);
    EXPECT_FALSE(selector->isPainting());
    EXPECT_LT(selector->getOverlayElementId(), 0);

    // Each triangle with a corner inside the swept band is selected, none far from it.
    const wxRect band(wxPoint(from.x - r + 2, from.y - r + 2), wxPoint(to.x + r - 2, to.y + r - 2));
    const wxRect wide(wxPoint(from.x - r - 40, from.y - r - 40), wxPoint(to.x + r + 40, to.y + r + 40));
    expectBetween(selected(*grid), triangles(*grid, band, true), triangles(*grid, wide, false));
}

TEST_F(SelectorTest, DoubleClickPicksTheNearestSurfaceOrClearsOnEmptySpace)
{
    auto back = add(makeGrid(4, 100.0f, -50.0f));
    auto front = add(makeGrid(4, 50.0f, 50.0f));
    fit();
    const wxPoint centre = windowOf({0, 0, 0});
    send(wxEVT_LEFT_DCLICK, centre, NONE, false);
    EXPECT_EQ(front->selection(), Ints{0});
    EXPECT_FALSE(back->hasSelection());
    EXPECT_TRUE(view().getRenderContext().pointValid);
    // The pick lands on the front grid at about z = 50, so it is the nearest surface under the
    // centre.
    EXPECT_NEAR(view().getRenderContext().pickedPoint.z, 50.0f, 1.0f);

    selector->setSelectionType(iObjectSelector::TYPE_POLYGON);
    // back gets polygons 1 and 2 directly; the double click that hits front must not clear them.
    back->setSelection(iRenderer::SELECT_POLYGON, {1, 2});
    send(wxEVT_LEFT_DCLICK, centre, NONE, false);
    EXPECT_EQ(back->selection(), (Ints{1, 2})) << "a double click on a surface keeps the polygons";
    // A point 3 px in from the window's bottom-left corner misses both grids, and a double click
    // there clears every selection.
    send(wxEVT_LEFT_DCLICK, wxPoint(3, kHeight - 3), NONE, false);
    EXPECT_FALSE(back->hasSelection());
    EXPECT_FALSE(front->hasSelection());
}

TEST_F(SelectorTest, ListenerHearsTheChangeAndAgainWhenTheSelectedSurfacesChange)
{
    auto grid = add(makeGrid(4, 100.0f));
    fit();
    const wxPoint centre = windowOf({0, 0, 0});
    recorder->reports.clear();
    drag(centre - wxPoint(10, 10), centre + wxPoint(10, 10), CTRL);
    // One Ctrl drag that selects gives two reports, both with object type and only the grid.
    ASSERT_EQ(recorder->reports.size(), 2u);
    for (const Report& report : recorder->reports) {
        EXPECT_EQ(report.type, iObjectSelector::TYPE_OBJECT);
        EXPECT_EQ(report.renderers, std::vector<const iRenderer*>{grid.get()});
    }
    EXPECT_EQ(selector->getSelectedRenderers(), std::vector<std::shared_ptr<iRenderer>>{grid});

    recorder->reports.clear();
    drag(centre - wxPoint(10, 10), centre + wxPoint(10, 10), CTRL);
    // Dragging again over the same surfaces gives a single report.
    EXPECT_EQ(recorder->reports.size(), 1u) << "the same surfaces hold a selection";

    recorder->reports.clear();
    // A drag over empty space in the corner still gives two reports, each with no renderers.
    drag(wxPoint(3, 3), wxPoint(3, 40), CTRL);
    ASSERT_EQ(recorder->reports.size(), 2u);
    EXPECT_TRUE(recorder->reports[0].renderers.empty());
    EXPECT_TRUE(recorder->reports[1].renderers.empty());
}

TEST_F(SelectorTest, DraggedRectangleShowsTranslucentWithItsOutline)
{
    add(makeGrid(4, 100.0f));
    fit();
    const wxPoint from(100, 100);
    const wxPoint to(300, 250);
    send(wxEVT_LEFT_DOWN, from, CTRL, true);
    send(wxEVT_MOTION, to, CTRL, true);
    auto picture = overlay();
    // Row 180, column 200 lies inside the rectangle dragged from (100, 100) to (300, 250).
    const unsigned char* inside = picture.row(180) + 4 * 200;
    EXPECT_NEAR(inside[0], 127, 2) << "blue fill";
    // 51 is 255 / 5 and 127 is about half of 255, so the fill is half-strength blue at a fifth
    // opacity.
    EXPECT_NEAR(inside[3], 51, 2) << "at a fifth";
    // Row 100 is the rectangle's top edge, so this pixel is on the outline, read in the same blue,
    // green, red, alpha order.
    const unsigned char* outline = picture.row(from.y) + 4 * 200;
    EXPECT_NEAR(outline[2], 229, 3);
    EXPECT_NEAR(outline[1], 102, 3);
    // (400, 300) lies outside the rectangle, where the overlay stays fully transparent.
    const unsigned char* outside = picture.row(300) + 4 * 400;
    EXPECT_EQ(outside[3], 0);
    send(wxEVT_LEFT_UP, to, CTRL, false);
    picture = overlay();
    EXPECT_EQ((picture.row(180) + 4 * 200)[3], 0) << "gone after the release";
}

TEST_F(SelectorTest, ViewMenuItemsAndContextMenuReachTheSelector)
{
    wxMenu menu;
    // appendMenus puts the view's menus, the Selector submenu among them, into the empty menu.
    view().getMenuCollection().appendMenus(menu);
    const int selectorItem = menu.FindItem(_("Selector"));
    ASSERT_NE(selectorItem, wxNOT_FOUND);
    wxMenu* sub = menu.FindItem(selectorItem)->GetSubMenu();
    ASSERT_NE(sub, nullptr);
    // Enable, four kinds, a separator and the two ways to select.
    EXPECT_EQ(sub->GetMenuItemCount(), 8u);
    const int polygon = sub->FindItem(_("Polygon"));
    ASSERT_NE(polygon, wxNOT_FOUND);
    recorder->reports.clear();
    // Choosing Polygon through the menu sets the type and gives one report to the listener.
    EXPECT_TRUE(view().getMenuCollection().onMenuCommand(polygon, view()));
    EXPECT_EQ(selector->getSelectionType(), iObjectSelector::TYPE_POLYGON);
    EXPECT_EQ(recorder->reports.size(), 1u);
    const int paint = sub->FindItem(_("Paint"));
    ASSERT_NE(paint, wxNOT_FOUND);
    EXPECT_TRUE(view().getMenuCollection().onMenuCommand(paint, view()));
    EXPECT_EQ(selector->getMethod(), niObjectSelector::METHOD_PAINT);
    EXPECT_TRUE(view().getMenuCollection().onMenuCommand(sub->FindItem(_("Rectangle")), view()));
    EXPECT_EQ(selector->getMethod(), niObjectSelector::METHOD_RECT);
    const int enable = sub->FindItem(_("Enable"));
    // SetUp enabled the selector, so the Enable item toggles it off.
    EXPECT_TRUE(view().getMenuCollection().onMenuCommand(enable, view()));
    EXPECT_FALSE(selector->isEnabled());
}
