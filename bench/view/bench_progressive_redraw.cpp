// Responsiveness of the 3D view's progressive redraw on a generated scan mesh cut into bands
// (one surface renderer per band), in a real GL window (run it under xvfb-run when there is no
// display). Each figure is set beside a reference measured in the same run, as a ratio:
//   - the first progressive step (restart of the scene, drawing within the budget, compose)
//     against the budget plus the slowest single band's draw;
//   - the longest event-loop stall while the rest of the scene is drawn from the timer against
//     the same budget plus one band;
//   - the whole progressive redraw against drawing every band at once (as while dragging with
//     nothing simplified), the stall the event loop would see without progressive drawing; in
//     wall time and in processor time, which a loaded machine disturbs less.
// Options: --triangles N (default 2000000) --bands K (default 16). Meshes are cached in
// $ORVANE_BENCH_CACHE.

#include "ScanMesh.h"
#include "ViewBench.h"

#include "tools/niPolySurfRenderer.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

using niControls::niPolySurfRenderer;
using niControls::niRenderBaseWindow;
using niControls::niRenderWindow;
using niTypes::niPoint3;
using niTypes::niPolySurface;

namespace {

using orvane::bench::Clock;
using orvane::bench::msSince;

constexpr int kSize = 512;

// The processor time of the whole process (the GL driver's threads included), in ms.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The mesh cut into bands of consecutive triangles, each with only the vertices it uses.
std::vector<std::shared_ptr<niPolySurface>> cutIntoBands(const orvane::bench::ScanMesh& mesh,
                                                         std::size_t bands)
{
    std::vector<std::shared_ptr<niPolySurface>> surfaces;
    std::vector<int> remap(mesh.vertices.size(), -1);
    const std::size_t total = mesh.triangles.size();
    for (std::size_t b = 0; b < bands; ++b) {
        auto surface = std::make_shared<niPolySurface>();
        std::vector<int> used;
        for (std::size_t t = b * total / bands; t < (b + 1) * total / bands; ++t) {
            niPoint3<int> triangle = mesh.triangles[t];
            for (int k = 0; k < 3; ++k) {
                int& index = remap[triangle[k]];
                if (index < 0) {
                    index = static_cast<int>(surface->vertices().size());
                    surface->vertices().push_back(mesh.vertices[triangle[k]]);
                    used.push_back(triangle[k]);
                }
                triangle[k] = index;
            }
            surface->triangles().push_back(triangle);
        }
        for (int vertex : used)
            remap[vertex] = -1;
        surfaces.push_back(surface);
    }
    return surfaces;
}

struct Redraw
{
    double firstStep = 0;
    double longestStall = 0;
    double total = 0;
    double cpu = 0;
    int steps = 0;
};

// Restarts the scene and runs the event loop until it is complete, timing every turn.
Redraw progressiveRedraw(niRenderWindow& view)
{
    Redraw redraw;
    const double cpuStart = cpuMs();
    const auto start = Clock::now();
    view.restartScene();
    redraw.firstStep = msSince(start);
    redraw.steps = 1;
    while (!view.getRenderContext().sceneComplete) {
        const auto turn = Clock::now();
        const std::size_t before = view.getNextIndex();
        const std::size_t beforePiece = view.getNextPiece();
        wxTheApp->Yield(true);
        const double stall = msSince(turn);
        if (view.getNextIndex() != before || view.getNextPiece() != beforePiece ||
            view.getRenderContext().sceneComplete) {
            redraw.longestStall = std::max(redraw.longestStall, stall);
            ++redraw.steps;
        }
    }
    redraw.total = msSince(start);
    redraw.cpu = cpuMs() - cpuStart;
    return redraw;
}

void report(const char* what, double ours, double reference, const char* referenceName, const char* goal)
{
    std::printf("%-40s %9.1f ms %9.1f ms %-30s ratio %6.3f (%s)\n", what, ours, reference, referenceName,
                ours / reference, goal);
}

int run(std::size_t triangles, std::size_t bands)
{
    wxFrame* frame = nullptr;
    niRenderBaseWindow* canvas = orvane::bench::showViewCanvas(frame, "progressive redraw", kSize);
    orvane::bench::runEventLoopFor(200);
    niRenderWindow& view = canvas->getRenderWindow();

    const auto mesh = orvane::bench::makeScanMesh(triangles, false);
    std::vector<std::shared_ptr<niPolySurfRenderer>> renderers;
    for (const auto& surface : cutIntoBands(mesh, bands)) {
        auto renderer = std::make_shared<niPolySurfRenderer>();
        renderer->setSurface(surface, std::nullopt, 180, 180, 180, L"band");
        view.addRenderer(renderer);
        renderers.push_back(renderer);
    }
    view.OnCommand("Camera: Fit", nullptr);
    orvane::bench::runEventLoopFor(100);

    for (const auto& renderer : renderers)
        renderer->setPointStep(0);
    progressiveRedraw(view);

    // The slowest band drawn on its own (median of three), in the view's scene buffer with the
    // view's camera.
    view.makeCurrent();
    double slowestBand = 0;
    niControls::RenderContext context;
    niControls::niFrameBufferObject& scene = *view.getBuffer(niRenderWindow::BUFFER_SCENE, 0);
    for (const auto& renderer : renderers) {
        std::vector<double> times;
        for (int r = 0; r < 3; ++r) {
            scene.bind();
            view.getCamera().applyEye(0);
            const auto start = Clock::now();
            renderer->render(context);
            glFinish();
            times.push_back(msSince(start));
            scene.unbind();
        }
        std::sort(times.begin(), times.end());
        slowestBand = std::max(slowestBand, times[1]);
    }

    // Rounds alternate between the progressive redraw and everything in one step (the view
    // draws without a budget while the camera drags; the bands have no simplified form here, so
    // this is the full scene at once), so that load from other processes falls on both alike.
    std::vector<Redraw> runs;
    std::vector<Redraw> atOnce;
    for (int r = 0; r < 3; ++r) {
        runs.push_back(progressiveRedraw(view));
        view.getRenderContext().interacting = 1;
        atOnce.push_back(progressiveRedraw(view));
        view.getRenderContext().interacting = 0;
    }
    std::sort(runs.begin(), runs.end(), [](const Redraw& a, const Redraw& b) { return a.total < b.total; });
    std::sort(atOnce.begin(), atOnce.end(),
              [](const Redraw& a, const Redraw& b) { return a.total < b.total; });
    const Redraw& median = runs[runs.size() / 2];
    const double oneStep = atOnce[atOnce.size() / 2].total;
    const double oneStepCpu = atOnce[atOnce.size() / 2].cpu;

    std::printf("%zu triangles in %zu bands, %d progressive steps; slowest band %.1f ms\n",
                mesh.triangles.size(), bands, median.steps, slowestBand);
    const double bound = niRenderWindow::kBudgetMs + slowestBand;
    report("first progressive step", median.firstStep, bound, "budget + one band", "<= 1.0");
    report("longest event-loop stall afterwards", median.longestStall, bound, "budget + one band", "<= 1.0");
    report("whole progressive redraw", median.total, oneStep, "whole scene in one step", "~1");
    report("whole progressive redraw, processor time", median.cpu, oneStepCpu, "whole scene in one step",
           "~1");
    report("longest stall vs one-step redraw", std::max(median.firstStep, median.longestStall), oneStep,
           "whole scene in one step", "< 1");
    frame->Destroy();
    wxTheApp->ProcessIdle();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t triangles = 2'000'000;
    std::size_t bands = 16;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--triangles") == 0)
            triangles = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--bands") == 0)
            bands = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return orvane::bench::runWithGui(argv, [&] { return run(triangles, std::max<std::size_t>(bands, 1)); });
}
