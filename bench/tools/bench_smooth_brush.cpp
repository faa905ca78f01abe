// One step of the smoothing brush on a huge scan surface in the real 3D view (run it under
// xvfb-run when there is no display): the generated closed scan mesh (about 10M triangles,
// cached in $ORVANE_BENCH_CACHE) is shown as one surface renderer and the brush is sized so that
// about 5,000 vertices lie under it. One step is one Ctrl-drag mouse event through the canvas:
// the pick, the octree query, the smoothing, the octree update, the normals and the revision;
// the redraw it asks for is left queued. Figure, beside a reference measured in the same run, as
// a ratio: the median step against one single-piece draw of the whole surface in the view's
// scene buffer (goal <= 0.1). The same once more while the progressive drawing runs (the scene
// started again before each step), with the distance between the brush centres the partial and
// the finished frame give.
// Options: --triangles N (default 10000000), --vertices N (under the brush, default 5000).

#include "ScanMesh.h"
#include "ViewBench.h"

#include "tools/niPolySurfRenderer.h"
#include "tools/niSmoothManipulator.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using niControls::niPolySurfRenderer;
using niControls::niRenderBaseWindow;
using niControls::niRenderWindow;
using niControls::niSmoothManipulator;
using niTypes::niPolySurface;
using orvane::bench::Clock;
using orvane::bench::median;
using orvane::bench::msSince;

namespace {

constexpr int kSize = 800;
constexpr int kSteps = 21;
constexpr int kDraws = 3;

// Handles a mouse event at (x, y) as the canvas does, with Ctrl held.
void ctrlMouse(wxWindow& canvas, wxEventType type, int x, int y, bool leftDown)
{
    orvane::bench::sendMouse(canvas, type, wxPoint(x, y), true, leftDown);
}

// A pixel in the middle of the surface's left flank on the middle row: between the first and
// the last pixel there that the pick finds on the surface.
int pickColumn(niRenderWindow& view)
{
    niTypes::niPoint3<float> point;
    int first = 0;
    while (first < kSize && !view.pickPoint(first, kSize / 2, point))
        ++first;
    int last = first;
    while (last + 1 < kSize && view.pickPoint(last + 1, kSize / 2, point))
        ++last;
    return (first + last) / 2;
}

// One single-piece draw of the renderer in the view's scene buffer, in milliseconds.
double singleDraw(niRenderWindow& view, niPolySurfRenderer& renderer)
{
    const auto start = Clock::now();
    orvane::bench::drawInOnePiece(view, renderer);
    return msSince(start);
}

int run(niRenderBaseWindow& canvas, std::size_t triangles, std::size_t wanted)
{
    niRenderWindow& view = canvas.getRenderWindow();
    auto surface = std::make_shared<niPolySurface>(
        orvane::bench::toSurface(orvane::bench::makeScanMesh(triangles, false)));
    auto renderer = std::make_shared<niPolySurfRenderer>();
    renderer->setSurface(surface, std::nullopt, 180, 180, 180, L"huge");
    view.addRenderer(renderer, true);
    view.OnCommand("Camera: Fit", nullptr);
    view.restartScene();
    orvane::bench::runUntilSceneComplete(view);

    auto tool = std::make_unique<niSmoothManipulator>(view);
    niSmoothManipulator& brush = *tool;
    view.addManipulator(std::move(tool));
    const auto beginStart = Clock::now();
    if (!brush.begin({}, view.getContext())) {
        std::fprintf(stderr, "the brush did not start\n");
        return 1;
    }
    const double beginMs = msSince(beginStart);
    view.getManipulators().activate(niControls::iManipulator::ID_SMOOTH);

    // Size the brush for about the wanted number of vertices: the count grows with the area
    // the sphere cuts out of the surface, the square of the radius.
    const int x = pickColumn(view);
    const int y = kSize / 2;
    for (int round = 0; round < 4; ++round) {
        ctrlMouse(canvas, wxEVT_MOTION, x, y, false);
        const std::size_t found = brush.getBrushVertices().front().size();
        if (found == 0) {
            std::fprintf(stderr, "no vertices under the brush at (%d, %d)\n", x, y);
            return 1;
        }
        brush.setRadius(brush.getRadius() * std::sqrt(float(wanted) / float(found)));
    }
    ctrlMouse(canvas, wxEVT_MOTION, x, y, false);
    const std::size_t under = brush.getBrushVertices().front().size();

    std::vector<double> draws;
    for (int i = 0; i < kDraws; ++i)
        draws.push_back(singleDraw(view, *renderer));

    const int revision = surface->getRevision();
    std::vector<double> steps;
    ctrlMouse(canvas, wxEVT_LEFT_DOWN, x, y, true);
    for (int i = 0; i < kSteps; ++i) {
        const auto start = Clock::now();
        ctrlMouse(canvas, wxEVT_MOTION, x + (i % 2), y, true);
        steps.push_back(msSince(start));
    }
    ctrlMouse(canvas, wxEVT_LEFT_UP, x, y, false);
    if (surface->getRevision() != revision + kSteps + 1)
        std::fprintf(stderr, "not every event smoothed: revision %d, expected %d\n", surface->getRevision(),
                     revision + kSteps + 1);
    const int drawingRevision = surface->getRevision();

    // The same while the progressive drawing runs: the scene is started again before each step, as
    // the redraw a step asks for does, and the pick must find the centre the finished frame gives.
    view.restartScene();
    orvane::bench::runUntilSceneComplete(view);
    ctrlMouse(canvas, wxEVT_MOTION, x, y, false);
    const niTypes::niPoint3<float> finishedCentre = brush.getCentre();
    view.restartScene();
    const bool partial = !view.getRenderContext().sceneComplete;
    ctrlMouse(canvas, wxEVT_MOTION, x, y, false);
    const niTypes::niPoint3<float> apart = brush.getCentre() - finishedCentre;
    std::vector<double> drawingSteps;
    ctrlMouse(canvas, wxEVT_LEFT_DOWN, x, y, true);
    for (int i = 0; i < kSteps; ++i) {
        view.restartScene();
        const auto start = Clock::now();
        ctrlMouse(canvas, wxEVT_MOTION, x + (i % 2), y, true);
        drawingSteps.push_back(msSince(start));
    }
    ctrlMouse(canvas, wxEVT_LEFT_UP, x, y, false);
    if (surface->getRevision() != drawingRevision + kSteps + 1)
        std::fprintf(stderr, "not every event smoothed while drawing\n");

    const double step = median(steps);
    const double draw = median(draws);
    std::printf("%zu triangles, %zu vertices, brush radius %.2f with %zu vertices under it; start of the run "
                "(copy, neighbourhoods, octree) %.0f ms\n",
                surface->triangles().size(), surface->vertices().size(), brush.getRadius(), under, beginMs);
    std::printf("  %-44s %10.3f %10.1f %-28s ratio %6.4f (%s)\n", "one brush step (ms)", step, draw,
                "one single-piece draw", step / draw, "<= 0.1");
    const double drawingStep = median(drawingSteps);
    std::printf("  brush centre while drawing (%s) vs finished frame: %.4f apart\n",
                partial ? "scene partial" : "scene finished", std::sqrt(niTypes::dot(apart, apart)));
    std::printf("  %-44s %10.3f %10.1f %-28s ratio %6.4f (%s)\n", "one brush step while drawing (ms)",
                drawingStep, draw, "one single-piece draw", drawingStep / draw, "<= 0.1");
    brush.finish(true, view.getContext());
    view.getManipulators().activate(0);
    view.makeCurrent();
    view.getRendererCollection().removeAll();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t triangles = 10'000'000;
    std::size_t wanted = 5000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--triangles") == 0)
            triangles = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--vertices") == 0)
            wanted = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return orvane::bench::runWithGui(argv, [&] {
        wxFrame* frame = nullptr;
        niRenderBaseWindow* canvas = orvane::bench::showViewCanvas(frame, "smooth brush", kSize);
        const int result = run(*canvas, triangles, wanted);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        return result;
    });
}
