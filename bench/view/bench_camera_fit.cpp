// The perspective camera fit of one huge scan surface, without a display: the generated closed
// scan mesh (see ScanMesh.h) is fitted into an 800 x 800 view from a front and an oblique start.
// Our fit, which searches the surface block by block and passes over the blocks that cannot
// hold an extreme, is timed beside the search of every vertex in the same run, as a ratio
// (lower is better), and the two fits must agree to the bit.
// Options: --triangles N (default 10000000 and 50000000; several sizes may be given), --runs N
// (timed runs of each fit, default 5; the median counts).

#include "ScanMesh.h"
#include "ViewBench.h"

#include "geometry/niSurface.h"
#include "view/cameraFit.h"
#include "view/glMatrices.h"
#include "view/iRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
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

// Times our fit and the search of every vertex from the start camera; false when they differ.
bool compare(const char* start, const std::vector<std::shared_ptr<niControls::iRenderer>>& scene,
             const niMatrix4d& startModelView, int runs)
{
    const niMatrix4d projection = niControls::perspectiveMatrix(45, 1, 10, 10000);
    niMatrix4d ours, everyVertex;
    std::vector<double> oursMs, everyVertexMs;
    // The two fits take turns, so that the load of other programs falls on both alike.
    for (int run = 0; run < runs; ++run) {
        ours = startModelView;
        auto begin = orvane::bench::Clock::now();
        niControls::fitPerspective(scene, ours, projection, kViewport);
        oursMs.push_back(orvane::bench::msSince(begin));
        everyVertex = startModelView;
        begin = orvane::bench::Clock::now();
        niControls::fitPerspective(scene, everyVertex, projection, kViewport,
                                   std::numeric_limits<std::size_t>::max());
        everyVertexMs.push_back(orvane::bench::msSince(begin));
    }
    const double a = orvane::bench::median(oursMs), b = orvane::bench::median(everyVertexMs);
    const bool same = ours == everyVertex;
    std::printf("  %-8s fit %10.1f ms   every vertex %10.1f ms   ratio %6.3f   %s\n", start, a, b, a / b,
                same ? "same fit" : "FITS DIFFER");
    return same;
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

    bool allSame = true;
    for (const std::size_t triangles : sizes) {
        auto surface = std::make_shared<niTypes::niSurface>();
        surface->vertices() = orvane::bench::makeScanMesh(triangles, false).vertices;
        const std::vector<std::shared_ptr<niControls::iRenderer>> scene{
            std::make_shared<SurfaceRenderer>(surface)};
        std::printf("camera fit, %zu triangles, %zu vertices, %d x %d view (median of %d)\n", triangles,
                    surface->vertices().size(), kSize, kSize, runs);
        allSame &=
            compare("front", scene, niControls::lookAtMatrix({0, 0, 1500}, {0, 0, 0}, {0, 1, 0}), runs);
        allSame &=
            compare("oblique", scene, niControls::lookAtMatrix({900, -600, 700}, {0, 0, 0}, {0, 0, 1}), runs);
    }
    return allSame ? 0 : 1;
}
