#include "view/cameraFit.h"

#include "TestRenderers.h"
#include "view/glMatrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    const bool spansWidth = e.minX <= tolerance && e.maxX >= kWidth - 1 - tolerance;
    const bool spansHeight = e.minY <= tolerance && e.maxY >= kHeight - 1 - tolerance;
    EXPECT_TRUE(spansWidth || spansHeight)
        << "x " << e.minX << ".." << e.maxX << ", y " << e.minY << ".." << e.maxY;
}

// A surface renderer of the given vertices, without a transform.
class VertexRenderer : public niControls::iRenderer
{
  public:
    explicit VertexRenderer(std::vector<niPoint3<float>> vertices)
        : surface(std::make_shared<niTypes::niSurface>())
    {
        objectKind = KIND_SURFACE;
        surface->vertices() = std::move(vertices);
    }
    void render(niControls::RenderContext&) override {}
    std::shared_ptr<niTypes::niSurface> getSurface() const override { return surface; }

  private:
    std::shared_ptr<niTypes::niSurface> surface;
};

class CameraFitTest : public testing::Test
{
  protected:
    std::vector<std::shared_ptr<niControls::iRenderer>> scene;
    niMatrix4d modelView = niControls::lookAtMatrix({0, 0, 1500}, {0, 0, 0}, {0, 1, 0});
};

} // namespace

TEST_F(CameraFitTest, OrthographicFitCentresTheBoxAndFillsTheViewport)
{
    auto box = std::make_shared<BoxRenderer>(niPoint3<float>(100, 50, -20), niPoint3<float>(300, 150, 40));
    scene = {std::make_shared<TestRenderer>(), box};
    niMatrix4d projection = niControls::orthoMatrix(-160, 160, -120, 120, -10000, 10000);

    ASSERT_TRUE(fitOrthographic(scene, modelView, projection, kViewport));

    expectFilled(windowExtent(box->worldCorners(), modelView, projection), 1e-3);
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
        modelView = niControls::lookAtMatrix({0, 0, 1500}, {0, 0, 0}, {0, 1, 0});

        ASSERT_TRUE(fitPerspective(scene, modelView, projection, kViewport));

        expectFilled(windowExtent(box->worldCorners(), modelView, projection), 2.0);
    }
}

TEST_F(CameraFitTest, PerspectiveFitOfALargeSurfaceKeepsTheFirstOfEqualExtremes)
{
    // Seen from the origin, b lies on the ray of a and d on the ray of c: the left and right
    // extremes (and the top one) are tied between vertices of different depths, where the
    // earlier one counts. A large surface is searched in two halves; with a and c in the first
    // and b and d in the second, the fit must be that of the few vertices alone.
    const niPoint3<float> a(-100, 0, -500), b(-200, 0, -1000), c(100, 60, -700), d(200, 120, -1400);
    const std::vector<niPoint3<float>> others{{80, -70, -600}, {0, 10, -400}, {20, -5, -900}};
    std::vector<niPoint3<float>> few{a, c};
    few.insert(few.end(), others.begin(), others.end());
    niPoint3<float> inside(0, 0, 0);
    for (const auto& p : few)
        inside += p;
    inside = inside * (1.0f / float(few.size()));
    std::vector<niPoint3<float>> large = few;
    large.insert(large.end(), 70000, inside);
    for (auto* list : {&few, &large}) {
        list->push_back(b);
        list->push_back(d);
    }
    ASSERT_EQ(large.size() % 2, 1u);
    const niMatrix4d projection = niControls::perspectiveMatrix(45, double(kWidth) / kHeight, 1, 10000);

    niMatrix4d fewFit, largeFit;
    ASSERT_TRUE(fitPerspective({std::make_shared<VertexRenderer>(few)}, fewFit, projection, kViewport));
    ASSERT_TRUE(fitPerspective({std::make_shared<VertexRenderer>(large)}, largeFit, projection, kViewport));
    EXPECT_EQ(largeFit, fewFit);
    EXPECT_NE(fewFit, niMatrix4d());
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
    const std::array<int, 4> empty{0, 0, 0, 0};
    niMatrix4d projection = niControls::orthoMatrix(-160, 160, -120, 120, -10000, 10000);
    const niMatrix4d before = modelView, projectionBefore = projection;
    EXPECT_FALSE(fitOrthographic(scene, modelView, projection, empty));
    EXPECT_FALSE(fitPerspective(scene, modelView, projection, empty));
    EXPECT_EQ(modelView, before);
    EXPECT_EQ(projection, projectionBefore);
}
