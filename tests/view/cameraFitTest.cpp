/*
 * Tests fitOrthographic and fitPerspective on scenes of test renderers in a 320 x 240 viewport. A
 * successful fit must project every surface point inside the viewport and reach two opposite
 * edges. With nothing to fit, the fit must return false and leave the matrices unchanged. Points
 * are projected with projectToWindow and their window extent is checked. The perspective tests
 * also check that the result does not depend on vertex order, that non-finite coordinates are
 * ignored and that every vertex stays in front of the camera.
 */
#include "view/cameraFit.h"

#include "TestRenderers.h"
#include "view/glMatrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using niControls::fitOrthographic;
using niControls::fitPerspective;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const std::array<int, 4> kViewport{0, 0, kWidth, kHeight};

struct Extent
{
    // Infinite starting bounds let the first point set both bounds of each axis; an empty list
    // leaves them inverted.
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
};

Extent windowExtent(const std::vector<niPoint3<float>>& points, const niMatrix4d& modelView,
                    const niMatrix4d& projection)
{
    Extent e;
    for (const auto& p : points) {
        const auto w = niControls::projectToWindow({p.x, p.y, p.z}, modelView, projection, kViewport);
        e.minX = std::min(e.minX, w.x);
        e.maxX = std::max(e.maxX, w.x);
        e.minY = std::min(e.minY, w.y);
        e.maxY = std::max(e.maxY, w.y);
    }
    return e;
}

// Every point lies in the viewport and the points reach its left and right or its top and
// bottom edge, within tolerance pixels.
void expectFilled(const Extent& e, double tolerance)
{
    EXPECT_GE(e.minX, -tolerance);
    EXPECT_LE(e.maxX, kWidth + tolerance);
    EXPECT_GE(e.minY, -tolerance);
    EXPECT_LE(e.maxY, kHeight + tolerance);
    // The far edge is taken as size - 1. With tolerance 1e-3, an x span from 0 to 319.5 counts as
    // filling the width.
    const bool spansWidth = e.minX <= tolerance && e.maxX >= kWidth - 1 - tolerance;
    const bool spansHeight = e.minY <= tolerance && e.maxY >= kHeight - 1 - tolerance;
    EXPECT_TRUE(spansWidth || spansHeight)
        << "x " << e.minX << ".." << e.maxX << ", y " << e.minY << ".." << e.maxY;
}

// A wavy rows x columns grid of spacing 1 around the origin in the xy plane, row by row, shifted
// by offset; scrambled into a fixed random order when asked.
std::vector<niPoint3<float>> grid(int columns, int rows, const niPoint3<float>& offset, bool scrambled)
{
    std::vector<niPoint3<float>> points;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Centred by subtracting half the size: 61 columns give x from -30.5 to 29.5.
            const float x = c - columns / 2.0f, y = r - rows / 2.0f;
            // The z wave keeps the grid from being flat.
            points.push_back(offset + niPoint3<float>(x, y, 3 * std::sin(x / 7) * std::cos(y / 5)));
        }
    }
    // A fixed seed gives the same scrambled order on every run. The loop is a Fisher-Yates
    // shuffle, swapping each i with a uniform pick from 0..i.
    std::mt19937 random(27);
    for (std::size_t i = points.size() - 1; scrambled && i > 0; --i)
        std::swap(points[i], points[std::uniform_int_distribution<std::size_t>(0, i)(random)]);
    return points;
}

class CameraFitTest : public testing::Test
{
  protected:
    std::vector<std::shared_ptr<niControls::iRenderer>> scene;
    // The camera sits at z 1500, looks at the origin and has y up.
    niMatrix4d modelView = niControls::lookAtMatrix({0, 0, 1500}, {0, 0, 0}, {0, 1, 0});
};

} // namespace

TEST_F(CameraFitTest, OrthographicFitCentresTheBoxAndFillsTheViewport)
{
    auto box = std::make_shared<BoxRenderer>(niPoint3<float>(100, 50, -20), niPoint3<float>(300, 150, 40));
    // The TestRenderer has no box, so the fit must go by the box renderer alone.
    scene = {std::make_shared<TestRenderer>(), box};
    niMatrix4d projection = niControls::orthoMatrix(-160, 160, -120, 120, -10000, 10000);

    ASSERT_TRUE(fitOrthographic(scene, modelView, projection, kViewport));

    expectFilled(windowExtent(box->worldCorners(), modelView, projection), 1e-3);
    // (200, 100, 10) is the box centre, halfway between (100, 50, -20) and (300, 150, 40), so it
    // must land at the window's middle.
    const auto centre = niControls::projectToWindow({200, 100, 10}, modelView, projection, kViewport);
    EXPECT_NEAR(centre.x, kWidth / 2, 1e-3);
    EXPECT_NEAR(centre.y, kHeight / 2, 1e-3);
}

TEST_F(CameraFitTest, OrthographicFitEnclosesARotatedBox)
{
    auto box = std::make_shared<BoxRenderer>(niPoint3<float>(-100, -20, -20), niPoint3<float>(100, 20, 20));
    box->setTransform(niMatrix4d::rotation(0.7, {0, 0, 1}));
    scene = {box};
    niMatrix4d projection = niControls::orthoMatrix(-160, 160, -120, 120, -10000, 10000);

    ASSERT_TRUE(fitOrthographic(scene, modelView, projection, kViewport));

    // Only containment is checked here; reaching an edge is not required.
    const Extent e = windowExtent(box->worldCorners(), modelView, projection);
    EXPECT_GE(e.minX, -1e-3);
    EXPECT_LE(e.maxX, kWidth + 1e-3);
    EXPECT_GE(e.minY, -1e-3);
    EXPECT_LE(e.maxY, kHeight + 1e-3);
}

TEST_F(CameraFitTest, OrthographicFitWithoutABoxChangesNothing)
{
    scene = {std::make_shared<TestRenderer>()};
    niMatrix4d projection = niControls::orthoMatrix(-160, 160, -120, 120, -10000, 10000);
    const niMatrix4d before = modelView, projectionBefore = projection;
    EXPECT_FALSE(fitOrthographic(scene, modelView, projection, kViewport));
    EXPECT_EQ(modelView, before);
    EXPECT_EQ(projection, projectionBefore);
}

TEST_F(CameraFitTest, PerspectiveFitBringsTheSurfaceIntoViewAndTouchesAnEdge)
{
    // h = tan(22.5 degrees) * 10, about 4.142, is the half-height at near plane 10, a 45 degree
    // vertical field; w is about 5.523 for the 4:3 aspect.
    const double h = std::tan(22.5 * M_PI / 180) * 10, w = h * kWidth / kHeight;
    const niMatrix4d projection = niControls::frustumMatrix(-w, w, -h, h, 10, 10000);
    const struct
    {
        niPoint3<float> min, max;
    } boxes[] = {
        {{400, 300, -100}, {600, 400, 50}}, {{-30, -500, 0}, {30, 500, 10}}, {{-5, -5, -5}, {5, 5, 5}}};
    for (const auto& b : boxes) {
        auto box = std::make_shared<BoxRenderer>(b.min, b.max);
        scene = {std::make_shared<TestRenderer>(), box};
        // Reset for each box, so every fit starts from the same camera.
        modelView = niControls::lookAtMatrix({0, 0, 1500}, {0, 0, 0}, {0, 1, 0});

        ASSERT_TRUE(fitPerspective(scene, modelView, projection, kViewport));

        expectFilled(windowExtent(box->worldCorners(), modelView, projection), 2.0);
    }
}

TEST_F(CameraFitTest, PerspectiveFitOfALargeSurfaceIsThatOfItsOuterVertices)
{
    // A large surface is searched in two halves at once; a and c in the first and b and d in the
    // second, with many inner vertices between them, must give the fit of the few vertices alone.
    const niPoint3<float> a(-100, 0, -500), b(-200, 0, -1000), c(100, 60, -700), d(200, 120, -1400);
    const std::vector<niPoint3<float>> others{{80, -70, -600}, {0, 10, -400}, {20, -5, -900}};
    std::vector<niPoint3<float>> few{a, c};
    few.insert(few.end(), others.begin(), others.end());
    niPoint3<float> inside(0, 0, 0);
    for (const auto& p : few)
        inside += p;
    // The mean of the five points is (20, -1, -620). It lies inside their hull, so its 70000
    // copies add no new extreme.
    inside = inside * (1.0f / float(few.size()));
    std::vector<niPoint3<float>> large = few;
    large.insert(large.end(), 70000, inside);
    // Appended last, so in the large list b and d sit after the copies, in the second half.
    for (auto* list : {&few, &large}) {
        list->push_back(b);
        list->push_back(d);
    }
    const niMatrix4d projection = niControls::perspectiveMatrix(45, double(kWidth) / kHeight, 1, 10000);

    niMatrix4d fewFit, largeFit;
    ASSERT_TRUE(fitPerspective({std::make_shared<VertexRenderer>(few)}, fewFit, projection, kViewport));
    ASSERT_TRUE(fitPerspective({std::make_shared<VertexRenderer>(large)}, largeFit, projection, kViewport));
    EXPECT_EQ(largeFit, fewFit);
    // Both fits start from a default matrix, so this shows the fit really moved the camera.
    EXPECT_NE(fewFit, niMatrix4d());
}

TEST_F(CameraFitTest, PerspectiveFitDoesNotDependOnTheOrderOfTheVertices)
{
    // The fit is exact: the same vertices in another order, small or large enough to be searched
    // by two threads, give the same fit to the bit.
    const niMatrix4d projection = niControls::perspectiveMatrix(45, double(kWidth) / kHeight, 1, 10000);
    const niMatrix4d start = niControls::lookAtMatrix({150, -400, 200}, {0, 0, 0}, {0, 0, 1});
    // 61 x 29 = 1769 vertices for the small grid and 613 x 129 = 79077 for the large one.
    for (const auto& size : {std::pair{61, 29}, std::pair{613, 129}}) {
        SCOPED_TRACE(size.first * size.second);
        niMatrix4d inOrder = start, scrambled = start;
        ASSERT_TRUE(
            fitPerspective({std::make_shared<VertexRenderer>(grid(size.first, size.second, {}, false))},
                           inOrder, projection, kViewport));
        ASSERT_TRUE(
            fitPerspective({std::make_shared<VertexRenderer>(grid(size.first, size.second, {}, true))},
                           scrambled, projection, kViewport));
        // Exact equality, with no tolerance.
        EXPECT_EQ(scrambled, inOrder);
    }
}

TEST_F(CameraFitTest, PerspectiveFitPutsEveryVertexInViewFromAnyStart)
{
    const niPoint3<float> nan(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    std::vector<niPoint3<float>> notFinite = grid(640, 15, {0, 0, 0}, false);
    for (std::size_t at : {0u, 300u, 1024u, 1025u, 4000u})
        notFinite[at] = at % 2 ? nan : niPoint3<float>(nan.y, nan.x, 0);
    notFinite[2500].z = std::numeric_limits<float>::infinity();
    const niPoint3<float> far(1e5f, -2e5f, 3e5f);
    const struct
    {
        const char* name;
        std::vector<std::shared_ptr<niControls::iRenderer>> scene;
        niMatrix4d start;
    } cases[] = {
        {"grid of an odd size",
         {std::make_shared<VertexRenderer>(grid(613, 29, {0, 0, 0}, false))},
         niControls::lookAtMatrix({150, -400, 200}, {0, 0, 0}, {0, 0, 1})},
        {"camera at the origin", {std::make_shared<VertexRenderer>(grid(600, 15, {0, 0, -800}, false))}, {}},
        {"far from the origin",
         {std::make_shared<VertexRenderer>(grid(700, 12, far, false))},
         niControls::lookAtMatrix(far + niPoint3<float>(100, -400, 200), far, {0, 0, 1})},
        {"partly behind the camera",
         {std::make_shared<VertexRenderer>(grid(800, 20, {0, 0, 0}, false))},
         niControls::lookAtMatrix({-100, 0, 4}, {300, 0, 0}, {0, 0, 1})},
        {"coordinates that are not finite",
         {std::make_shared<VertexRenderer>(notFinite)},
         niControls::lookAtMatrix({0, -300, 150}, {0, 0, 0}, {0, 0, 1})},
        {"a scrambled surface and a turned and moved one",
         {std::make_shared<VertexRenderer>(grid(80, 40, {0, 0, 0}, true)),
          std::make_shared<VertexRenderer>(grid(500, 10, {0, 0, 0}, false),
                                           niMatrix4d::translation({70, 10, -30}) *
                                               niMatrix4d::rotation(0.6, {1, 1, 0}))},
         niControls::lookAtMatrix({0, -300, 80}, {0, 0, 0}, {0, 0, 1})},
    };
    const niMatrix4d projection = niControls::perspectiveMatrix(45, double(kWidth) / kHeight, 1, 10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        niMatrix4d modelViewFit = c.start;
        ASSERT_TRUE(fitPerspective(c.scene, modelViewFit, projection, kViewport));
        std::vector<niPoint3<float>> world;
        for (const auto& renderer : c.scene) {
            for (const auto& v : renderer->getSurface()->vertices()) {
                // Non-finite vertices are left out of the check, as the fit is expected to ignore
                // them.
                if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
                    world.push_back(renderer->getTransform().transform(v));
            }
        }
        for (const auto& v : world)
            ASSERT_LT(modelViewFit.transform(v).z, 0);
        expectFilled(windowExtent(world, modelViewFit, projection), 1e-3);
    }
}

TEST_F(CameraFitTest, PerspectiveFitKeepsAnElongatedSurfaceSeenEndOnInFrontOfTheCamera)
{
    // A bottle seen along its axis from the neck's side: fitted by the width of its body, the
    // camera would come to lie in its neck. From the bottom's side, the body is nearest. A needle
    // seen end-on has all its vertices close to the frustum's apex: it keeps a distance of a
    // hundredth of its length and need not fill the view.
    const double h = std::tan(22.5 * M_PI / 180), w = h * kWidth / kHeight;
    const niMatrix4d projection = niControls::frustumMatrix(-w, w, -h, h, 1, 10000);
    const struct
    {
        float length, radius;
        bool fills;
    } sizes[] = {{0.2f, 0.02f, true}, {20000, 2000, true}, {1, 1e-4f, false}};
    for (const auto& size : sizes) {
        // Side 1 puts the camera on +z, the neck's side; side -1 puts it on the bottom's side.
        for (const float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << "length " << size.length << ", side " << side);
            const auto bottle = bottleVertices(size.length, size.radius, 2);
            niMatrix4d fitted = niControls::lookAtMatrix({0, 0, 1500 * side}, {0, 0, 0}, {0, 1, 0});
            ASSERT_TRUE(
                fitPerspective({std::make_shared<VertexRenderer>(bottle)}, fitted, projection, kViewport));
            for (const auto& v : bottle)
                ASSERT_LE(fitted.transform(v).z, -0.0099 * size.length);
            const Extent e = windowExtent(bottle, fitted, projection);
            if (size.fills) {
                expectFilled(e, 1e-3);
            } else {
                EXPECT_GE(e.minY, 0);
                EXPECT_LE(e.maxY, kHeight);
            }
            // minX + maxX equal to the width means the extent is centred horizontally, as in
            // 40..280.
            EXPECT_NEAR(e.minX + e.maxX, kWidth, 1e-3);
        }
    }
}

TEST_F(CameraFitTest, PerspectiveFitWithoutSurfacesChangesNothing)
{
    const niMatrix4d projection = niControls::frustumMatrix(-4, 4, -3, 3, 10, 10000);
    scene = {std::make_shared<TestRenderer>()};
    const niMatrix4d before = modelView;
    EXPECT_FALSE(fitPerspective(scene, modelView, projection, kViewport));
    EXPECT_EQ(modelView, before);
}

TEST_F(CameraFitTest, NothingIsFittedIntoAnEmptyViewport)
{
    auto box = std::make_shared<BoxRenderer>(niPoint3<float>(0, 0, 0), niPoint3<float>(10, 10, 10));
    scene = {box};
    // A viewport of zero width and height.
    const std::array<int, 4> empty{0, 0, 0, 0};
    niMatrix4d projection = niControls::orthoMatrix(-160, 160, -120, 120, -10000, 10000);
    const niMatrix4d before = modelView, projectionBefore = projection;
    EXPECT_FALSE(fitOrthographic(scene, modelView, projection, empty));
    EXPECT_FALSE(fitPerspective(scene, modelView, projection, empty));
    EXPECT_EQ(modelView, before);
    // The projection must survive both calls, including the failed perspective fit.
    EXPECT_EQ(projection, projectionBefore);
}
