/*
 * Checks picking on niPolySurfRenderer: setPickMatrix narrows the projection to a few pixels
 * around a point, then select picks the object, polygons or vertices there and combines them with
 * the current selection according to a mode. Further tests cover the surface transform, hidden
 * triangles, a VisibilityFilter grabbed from a rendered frame, the id colours drawn by
 * renderPickColours, and an empty surface.
 */
#include "GLPixelWindow.h"
#include "TestSurfaces.h"

#include "tools/VisibilityFilter.h"
#include "tools/niPolySurfRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

using niControls::iRenderer;
using niControls::niPolySurfRenderer;
using niControls::RenderContext;
using niControls::VisibilityFilter;
using Ints = std::vector<int>;

namespace {

// The values passed to select as its mode: replace the selection, add to it or remove from it.
constexpr int kReplace = 0;
constexpr int kAdd = 1;
constexpr int kRemove = 2;

// Limits the projection to a 3 x 3 pixel square around the point (x, y) of the x-y plane.
void setPickMatrix(float x, float y)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps x and y from [-1, 1] to window pixels, e.g. x = 0 becomes kSize / 2.
    gluPickMatrix((x + 1.0) * GLPixelWindow::kSize / 2.0, (y + 1.0) * GLPixelWindow::kSize / 2.0, 3, 3,
                  viewport);
    // The depth range of -10 to 10 keeps the grids at z = 3 and z = -3 inside the view.
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
}

// A pick at a point with a starting selection and the selection expected after it. On the grid
// of 2 x 2 squares over [-0.5, 0.5]^2, (-0.1, -0.4) lies in triangle 0, (-0.4, -0.1) in
// triangle 1, (0.4, 0.1) in triangle 6; vertex 0 is at (-0.5, -0.5), vertex 4 at (0, 0).
struct PickCase
{
    const char* name;
    int type;
    Ints start;
    int mode;
    float x;
    float y;
    Ints expected;
};

class PickTest : public GLPixelTest, public testing::WithParamInterface<PickCase>
{
};

} // namespace

TEST_P(PickTest, CombinesThePickWithTheSelection)
{
    const PickCase& c = GetParam();
    niPolySurfRenderer renderer;
    renderer.setSurface(makeGrid(2, 0.5f), std::nullopt, 100, 100, 100, L"grid");
    renderer.setSelection(c.type, c.start);
    window().beginFrame();
    setPickMatrix(c.x, c.y);
    const int count = renderer.select(c.type, c.mode, nullptr);
    EXPECT_EQ(renderer.selection(), c.expected);
    // select returns the size of the resulting selection, not the number of items hit.
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));
    EXPECT_EQ(renderer.selectionType(), c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PickTest,
    testing::Values(
        PickCase{"ObjectHit", iRenderer::SELECT_OBJECT, {}, kReplace, 0.1f, 0.2f, {0}},
        PickCase{"ObjectMiss", iRenderer::SELECT_OBJECT, {0}, kAdd, 0.8f, 0.8f, {}},
        PickCase{"PolygonReplace", iRenderer::SELECT_POLYGON, {6}, kReplace, -0.1f, -0.4f, {0}},
        PickCase{"PolygonAdd", iRenderer::SELECT_POLYGON, {6}, kAdd, -0.4f, -0.1f, {1, 6}},
        PickCase{"PolygonRemove", iRenderer::SELECT_POLYGON, {0, 6}, kRemove, 0.4f, 0.1f, {0}},
        PickCase{"PolygonRemoveUnselected", iRenderer::SELECT_POLYGON, {6}, kRemove, -0.1f, -0.4f, {6}},
        PickCase{"VertexReplace", iRenderer::SELECT_VERTEX, {0}, kReplace, 0.0f, 0.0f, {4}},
        PickCase{"VertexAdd", iRenderer::SELECT_VERTEX, {4}, kAdd, -0.5f, -0.5f, {0, 4}},
        PickCase{"VertexRemove", iRenderer::SELECT_VERTEX, {0, 4}, kRemove, 0.0f, 0.0f, {0}},
        PickCase{"VertexMissReplaces", iRenderer::SELECT_VERTEX, {4}, kReplace, 0.2f, 0.2f, {}}),
    [](const testing::TestParamInfo<PickCase>& test) { return test.param.name; });

TEST_F(GLPixelTest, PickFollowsTheSurfaceTransformAndSkipsHiddenTriangles)
{
    niPolySurfRenderer renderer;
    renderer.setSurface(makeGrid(2, 0.5f), niTypes::niMatrix4d::translation({0.5f, 0.0f, 0.0f}), 0, 0, 0,
                        L"");
    window().beginFrame();
    setPickMatrix(0.4f, -0.4f);
    EXPECT_EQ(renderer.select(iRenderer::SELECT_POLYGON, kReplace, nullptr), 1);
    // The pick point (0.4, -0.4) minus the 0.5 shift is (-0.1, -0.4), which lies in triangle 0 of
    // the untransformed grid.
    EXPECT_EQ(renderer.selection(), Ints{0}) << "(0.4, -0.4) lies in triangle 0 moved by 0.5";

    renderer.setHiddenFlags(niPolySurfRenderer::HIDE_TRIANGLES);
    renderer.triangleVisibility().assign(8, 1);
    renderer.triangleVisibility()[0] = 0;
    // With triangle 0 hidden, the same pick finds nothing.
    EXPECT_EQ(renderer.select(iRenderer::SELECT_POLYGON, kReplace, nullptr), 0);
}

TEST_F(GLPixelTest, VisibilityFilterKeepsOnlyTheFrontSurface)
{
    niPolySurfRenderer front;
    niPolySurfRenderer back;
    front.setSurface(makeGrid(2, 0.5f, 3.0f), std::nullopt, 200, 0, 0, L"front");
    back.setSurface(makeGrid(2, 0.5f, -3.0f), std::nullopt, 0, 200, 0, L"back");
    window().beginFrame();
    RenderContext context;
    front.render(context);
    back.render(context);
    VisibilityFilter filter;
    // The filter is grabbed after both surfaces are drawn, from the frame holding their depths.
    ASSERT_TRUE(filter.grab());
    EXPECT_EQ(filter.width(), GLPixelWindow::kSize);

    setPickMatrix(-0.1f, -0.4f);
    EXPECT_EQ(back.select(iRenderer::SELECT_POLYGON, kReplace, nullptr), 1) << "picked through the front";
    EXPECT_EQ(back.select(iRenderer::SELECT_POLYGON, kReplace, &filter), 0);
    EXPECT_EQ(front.select(iRenderer::SELECT_POLYGON, kReplace, &filter), 1);

    setPickMatrix(0.0f, 0.0f);
    EXPECT_EQ(back.select(iRenderer::SELECT_VERTEX, kReplace, &filter), 0);
    EXPECT_EQ(front.select(iRenderer::SELECT_VERTEX, kReplace, &filter), 1);
    EXPECT_EQ(front.selection(), Ints{4});
}

TEST_F(GLPixelTest, PickColoursCarryTheIds)
{
    niPolySurfRenderer renderer;
    renderer.setSurface(makeGrid(2, 0.5f), std::nullopt, 0, 0, 0, L"");
    window().beginFrame();
    // Each triangle's colour is the base plus its index, low byte in red: triangle 6 gets 0x05 + 6
    // = 0x0B. The return value, 8, is the grid's triangle count.
    EXPECT_EQ(renderer.renderPickColours(iRenderer::SELECT_POLYGON, 0x030205), 8);
    window().readPixels();
    EXPECT_TRUE(near(window().at(0.4f, 0.1f), 0x0B, 0x02, 0x03, 0));
    EXPECT_TRUE(near(window().at(-0.1f, -0.4f), 0x05, 0x02, 0x03, 0));

    window().beginFrame();
    // In object mode the whole surface takes the one id.
    EXPECT_EQ(renderer.renderPickColours(iRenderer::SELECT_OBJECT, 7), 1);
    window().readPixels();
    EXPECT_TRUE(near(window().at(0.4f, 0.1f), 7, 0, 0, 0));
}

TEST_F(GLPixelTest, EmptySurfacePicksNothing)
{
    niPolySurfRenderer renderer;
    renderer.setSurface(std::make_shared<niTypes::niPolySurface>(), std::nullopt, 0, 0, 0, L"");
    window().beginFrame();
    setPickMatrix(0.0f, 0.0f);
    EXPECT_EQ(renderer.select(iRenderer::SELECT_OBJECT, kReplace, nullptr), 0);
    EXPECT_EQ(renderer.select(iRenderer::SELECT_VERTEX, kAdd, nullptr), 0);
    RenderContext context;
    renderer.render(context);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
