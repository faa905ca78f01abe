#include "GLPixelWindow.h"
#include "TestSurfaces.h"

#include "tools/VisibilityFilter.h"
#include "tools/niPolySurfRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <random>

using niControls::iRenderer;
using niControls::niPolySurfRenderer;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// Triangles of random corners in a box around the view volume, with many that cross the near
// plane, lie behind the eye or straddle the edges of a pick square.
std::shared_ptr<niTypes::niPolySurface> randomSoup(unsigned seed, int vertexCount, int triangleCount)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-2.5f, 2.5f);
    std::uniform_int_distribution<int> corner(0, vertexCount - 1);
    std::vector<niPoint3<float>> vertices;
    for (int v = 0; v < vertexCount; ++v)
        vertices.push_back({coordinate(random), coordinate(random), coordinate(random)});
    std::vector<niPoint3<int>> triangles;
    for (int t = 0; t < triangleCount; ++t)
        triangles.push_back({corner(random), corner(random), corner(random)});
    return makeSurface(vertices, triangles);
}

struct PickSquare
{
    double x;
    double y;
    double width;
    double height;
};

// A perspective view from z = 2 towards the origin (near 0.5, far 6), or an orthographic one,
// limited to the square of the 64 x 64 viewport.
void setView(const PickSquare& square, bool perspective)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(square.x, square.y, square.width, square.height, viewport);
    if (perspective)
        glFrustum(-0.4, 0.4, -0.4, 0.4, 0.5, 6.0);
    else
        glOrtho(-2, 2, -2, 2, 0.5, 6.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, -2.0);
    glRotated(20, 1, 1, 0);
}

// The selection a renderer of the surface ends with after one replace pick on the given path.
std::vector<int> pickOn(niPolySurfRenderer::PickPath path,
                        const std::shared_ptr<niTypes::niPolySurface>& surface, int type,
                        const niTypes::niMatrix4d& transform, const niControls::VisibilityFilter* filter)
{
    niPolySurfRenderer renderer;
    renderer.setSurface(surface, transform, 100, 100, 100, L"soup");
    renderer.setPickPath(path);
    renderer.select(type, 0, filter);
    return renderer.selection();
}

} // namespace

// The processor's pick must report exactly the elements that GL selection reports, for every
// element kind, both projections, moved surfaces, and pick squares small and large.
TEST_F(GLPixelTest, ProcessorPickMatchesGLSelectionElementByElement)
{
    const PickSquare squares[] = {{32, 32, 64, 64}, {20, 40, 9, 5}, {50, 10, 3, 3}, {10, 10, 30, 12}};
    const niMatrix4d moved = niMatrix4d::translation({0.3f, -0.2f, 0.5f});
    int compared = 0;
    int selected = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const auto surface = randomSoup(seed, 300, 400);
        for (const bool perspective : {true, false}) {
            for (const PickSquare& square : squares) {
                for (const niMatrix4d& transform : {niMatrix4d(), moved}) {
                    for (int type :
                         {iRenderer::SELECT_OBJECT, iRenderer::SELECT_POLYGON, iRenderer::SELECT_VERTEX}) {
                        window().beginFrame();
                        setView(square, perspective);
                        ASSERT_FALSE(glIsEnabled(GL_CULL_FACE)) << "culling sends the pick to GL";
                        const auto gl =
                            pickOn(niPolySurfRenderer::PICK_GL, surface, type, transform, nullptr);
                        const auto cpu =
                            pickOn(niPolySurfRenderer::PICK_AUTO, surface, type, transform, nullptr);
                        EXPECT_EQ(cpu, gl) << "seed " << seed << " perspective " << perspective << " square "
                                           << square.x << "," << square.y << " type " << type;
                        ++compared;
                        selected += static_cast<int>(gl.size());
                    }
                }
            }
        }
    }
    EXPECT_GT(selected, compared) << "the cases must select something";
}

TEST_F(GLPixelTest, ProcessorPickAppliesTheVisibilityFilterLikeGLSelection)
{
    const auto surface = randomSoup(7, 200, 300);
    window().beginFrame();
    setView({32, 32, 64, 64}, true);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    niPolySurfRenderer drawn;
    drawn.setSurface(surface, std::nullopt, 100, 100, 100, L"soup");
    niControls::RenderContext context;
    drawn.render(context);
    niControls::VisibilityFilter filter;
    ASSERT_TRUE(filter.grab());
    setView({30, 28, 20, 16}, true);
    for (int type : {iRenderer::SELECT_POLYGON, iRenderer::SELECT_VERTEX}) {
        const auto gl = pickOn(niPolySurfRenderer::PICK_GL, surface, type, niMatrix4d(), &filter);
        const auto cpu = pickOn(niPolySurfRenderer::PICK_AUTO, surface, type, niMatrix4d(), &filter);
        EXPECT_EQ(cpu, gl) << "type " << type;
        EXPECT_FALSE(gl.empty());
    }
}
