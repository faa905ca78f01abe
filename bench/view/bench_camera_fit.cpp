// The perspective camera fit of one huge scan surface, without a display: the generated closed
// scan mesh (see ScanMesh.h) is fitted into an 800 x 800 view from a front and an oblique start.
// The fit, one exact search of every vertex, is timed beside the bounding box of the same
// vertices in the same run, as a ratio (lower is better).
// Options: --triangles N (default 10000000 and 50000000; several sizes may be given), --runs N
// (timed runs of each fit, default 5; the median counts).

#include "ScanMesh.h"
#include "ViewBench.h"

#include "geometry/niBox3f.h"
#include "geometry/niSurface.h"
#include "view/cameraFit.h"
#include "view/glMatrices.h"
#include "view/iRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using niTypes::niMatrix4d;

namespace {

constexpr int kSize = 800;
const std::array<int, 4> kViewport{0, 0, kSize, kSize};

// A surface renderer that only holds its surface.
class SurfaceRenderer : public niControls::iRenderer
{
  public:
    explicit SurfaceRenderer(std::shared_ptr<niTypes::niSurface> fitted) : surface(std::move(fitted))
    {
        objectKind = KIND_SURFACE;
    }
    void render(niControls::RenderContext&) override {}
    std::shared_ptr<niTypes::niSurface> getSurface() const override { return surface; }

  private:
    std::shared_ptr<niTypes::niSurface> surface;
};

// Times our fit from the start camera beside the bounding box of the same vertices, one read of
// every vertex with the least arithmetic (vectorised and split over two threads like the fit):
// the least an exact fit, which must see every vertex, can cost. False when the fit fails.
bool compare(const char* start, const std::vector<std::shared_ptr<niControls::iRenderer>>& scene,
             const niMatrix4d& startModelView, int runs)
{
    const niMatrix4d projection = niControls::perspectiveMatrix(45, 1, 10, 10000);
    const std::vector<niTypes::niPoint3<float>>& vertices = scene.front()->getSurface()->vertices();
    niMatrix4d ours;
    bool fitted = true;
    std::vector<double> oursMs, boxMs;
    // The two take turns, so that the load of other programs falls on both alike.
    for (int run = 0; run < runs; ++run) {
        ours = startModelView;
        auto begin = orvane::bench::Clock::now();
        fitted &= niControls::fitPerspective(scene, ours, projection, kViewport);
        oursMs.push_back(orvane::bench::msSince(begin));
        begin = orvane::bench::Clock::now();
        const std::optional<niTypes::niBox3f> box = niTypes::boundingBox(vertices);
        boxMs.push_back(orvane::bench::msSince(begin));
        fitted &= box.has_value();
    }
    const double a = orvane::bench::median(oursMs), b = orvane::bench::median(boxMs);
    std::printf("  %-8s fit %10.1f ms   bounding box %10.1f ms   ratio %6.3f   %s\n", start, a, b, a / b,
                fitted ? "fitted" : "NOT FITTED");
    return fitted;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::size_t> sizes;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--triangles") == 0)
            sizes.push_back(std::strtoull(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (sizes.empty())
        sizes = {10'000'000, 50'000'000};

    bool allFitted = true;
    for (const std::size_t triangles : sizes) {
        auto surface = std::make_shared<niTypes::niSurface>();
        surface->vertices() = orvane::bench::makeScanMesh(triangles, false).vertices;
        const std::vector<std::shared_ptr<niControls::iRenderer>> scene{
            std::make_shared<SurfaceRenderer>(surface)};
        std::printf("camera fit, %zu triangles, %zu vertices, %d x %d view (median of %d)\n", triangles,
                    surface->vertices().size(), kSize, kSize, runs);
        allFitted &=
            compare("front", scene, niControls::lookAtMatrix({0, 0, 1500}, {0, 0, 0}, {0, 1, 0}), runs);
        allFitted &=
            compare("oblique", scene, niControls::lookAtMatrix({900, -600, 700}, {0, 0, 0}, {0, 0, 1}), runs);
    }
    return allFitted ? 0 : 1;
}
