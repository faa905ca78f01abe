// Undo and redo on the generated closed scan mesh (about 10M triangles, cached in
// $ORVANE_BENCH_CACHE), in the real 3D view (run it under xvfb-run when there is no display).
// Figures, each beside a reference measured in the same run, as ratios:
//   - undo and redo of an erase of a third of the triangles against the apply itself (goal <= 1);
//   - undo and redo of a smooth brush stroke over about 5,000 vertices, through the view's edit
//     history, against one single-piece draw of the whole surface (goal <= 0.01);
//   - the memory of one erase step against the bytes of the erased elements (goal <= 1.2 x + 64 KiB),
//     of one smooth step against the moved vertices' old positions (same goal) and of one
//     transform step (goal < 1 KiB).
// Options: --triangles N (default 10000000), --vertices N (under the brush, default 5000).

#include "ScanMesh.h"
#include "ViewBench.h"

#include "geometry/niErasedElements.h"
#include "geometry/niRemoveHidden.h"
#include "tools/niEditSteps.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niSmoothManipulator.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"

#include <wx/app.h>
#include <wx/frame.h>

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
using orvane::bench::medianMs;
using orvane::bench::msSince;

namespace {

constexpr int kSize = 800;
constexpr int kStrokeSteps = 5;
constexpr int kRepeats = 11;
constexpr double kKiB = 1024.0;

void reportTime(const char* what, double ours, double reference, const char* referenceName, const char* goal)
{
    std::printf("  %-40s %10.3f ms %10.1f ms %-28s ratio %7.4f (%s)\n", what, ours, reference, referenceName,
                ours / reference, goal);
}

// Bytes held against the bytes the goal allows: 1.2 x the payload plus 64 KiB.
void reportMemory(const char* what, double held, double payload)
{
    std::printf("  %-40s %10.1f KiB, payload %10.1f KiB: ratio to 1.2 x payload + 64 KiB %6.3f (goal <= 1); "
                "held / payload %5.2f\n",
                what, held / kKiB, payload / kKiB, held / (1.2 * payload + 64 * kKiB), held / payload);
}

void benchErase(const orvane::bench::ScanMesh& mesh)
{
    niPolySurface before = orvane::bench::toSurface(mesh);
    before.update(niTypes::niSurface::VERTEX_NORMALS);
    const std::size_t triangles = before.triangles().size();
    // The first third of the triangles: consecutive rows of the scan, as a brush leaves them.
    std::vector<unsigned char> triangleMask(triangles, 1);
    std::fill(triangleMask.begin(), triangleMask.begin() + std::ptrdiff_t(triangles / 3), 0);
    niPolySurface work;
    std::vector<unsigned char> vertexMask;
    niTypes::niErasedElements erased;
    const double apply = medianMs(
        3,
        [&] {
            work = before;
            vertexMask.assign(before.vertices().size(), 1);
            erased = {};
        },
        [&] { niTypes::removeHiddenElements(work, vertexMask, triangleMask, &erased); });
    const niPolySurface after = work;
    const double undo = medianMs(
        3, [&] { work = after; }, [&] { niTypes::restoreErasedElements(work, erased); });
    const bool undoExact = std::memcmp(work.vertices().data(), before.vertices().data(),
                                       before.vertices().size() * sizeof(before.vertices()[0])) == 0 &&
                           std::memcmp(work.triangles().data(), before.triangles().data(),
                                       triangles * sizeof(before.triangles()[0])) == 0;
    const double redo = medianMs(
        3, [&] { work = before; }, [&] { niTypes::removeErasedElements(work, erased); });
    std::printf(
        "erase: %zu of %zu triangles and %zu of %zu vertices erased, %zu normals changed beside them; "
        "undo %s\n",
        erased.triangles.size(), triangles, erased.vertices.size(), before.vertices().size(),
        erased.changedNormals.size(), undoExact ? "bit for bit" : "DIFFERS");
    reportTime("undo of the erase", undo, apply, "the apply", "goal <= 1");
    reportTime("redo of the erase", redo, apply, "the apply", "goal <= 1");
    // An erased vertex carries its position and its normal.
    const double payload = double(erased.triangles.size() * sizeof(niTypes::niPoint3<int>) +
                                  erased.vertices.size() * 2 * sizeof(niTypes::niPoint3<float>));
    reportMemory("one erase step", double(erased.bytes()), payload);
}

// Sizes the brush for about wanted vertices at (x, y): the count grows with the square of the radius.
std::size_t sizeBrush(niRenderBaseWindow& canvas, niSmoothManipulator& brush, int x, int y,
                      std::size_t wanted)
{
    for (int round = 0; round < 4; ++round) {
        orvane::bench::sendMouse(canvas, wxEVT_MOTION, wxPoint(x, y), true, false);
        const std::size_t found = brush.getBrushVertices().front().size();
        if (found == 0)
            return 0;
        brush.setRadius(brush.getRadius() * std::sqrt(float(wanted) / float(found)));
    }
    orvane::bench::sendMouse(canvas, wxEVT_MOTION, wxPoint(x, y), true, false);
    return brush.getBrushVertices().front().size();
}

int benchSmooth(niRenderBaseWindow& canvas, const orvane::bench::ScanMesh& mesh, std::size_t wanted)
{
    niRenderWindow& view = canvas.getRenderWindow();
    auto renderer = std::make_shared<niPolySurfRenderer>();
    renderer->setSurface(std::make_shared<niPolySurface>(orvane::bench::toSurface(mesh)), std::nullopt, 180,
                         180, 180, L"scan");
    view.addRenderer(renderer, true);
    view.OnCommand("Camera: Fit", nullptr);
    view.restartScene();
    orvane::bench::runUntilSceneComplete(view);

    auto tool = std::make_unique<niSmoothManipulator>(view);
    niSmoothManipulator& brush = *tool;
    view.addManipulator(std::move(tool));
    if (!brush.begin({}, view.getContext())) {
        std::fprintf(stderr, "the brush did not start\n");
        return EXIT_FAILURE;
    }
    view.getManipulators().activate(niControls::iManipulator::ID_SMOOTH);
    // Left of the middle, where the closed scan faces the viewer.
    niTypes::niPoint3<float> point;
    int x = 0;
    while (x < kSize && !view.pickPoint(x, kSize / 2, point))
        ++x;
    x += kSize / 8;
    const int y = kSize / 2;
    const std::size_t under = sizeBrush(canvas, brush, x, y, wanted);
    if (under == 0) {
        std::fprintf(stderr, "no vertices under the brush\n");
        return EXIT_FAILURE;
    }
    orvane::bench::sendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(x, y), true, true);
    for (int i = 0; i < kStrokeSteps; ++i)
        orvane::bench::sendMouse(canvas, wxEVT_MOTION, wxPoint(x + i % 2, y), true, true);
    orvane::bench::sendMouse(canvas, wxEVT_LEFT_UP, wxPoint(x, y), true, false);
    brush.finish(false, view.getContext());
    view.getManipulators().activate(0);
    niControls::niEditHistory& history = view.getHistory();
    if (!history.canUndo()) {
        std::fprintf(stderr, "the stroke left no step\n");
        return EXIT_FAILURE;
    }
    const std::size_t stepBytes = history.bytes();

    std::vector<double> draws;
    std::vector<double> undos;
    std::vector<double> redos;
    for (int i = 0; i < kRepeats; ++i) {
        auto start = Clock::now();
        history.undo();
        undos.push_back(msSince(start));
        start = Clock::now();
        history.redo();
        redos.push_back(msSince(start));
        if (i < 3) {
            start = Clock::now();
            orvane::bench::drawInOnePiece(view, *renderer);
            draws.push_back(msSince(start));
        }
    }
    std::printf("smooth: brush over %zu vertices, %d steps\n", under, kStrokeSteps);
    reportTime("undo of the stroke", median(undos), median(draws), "one single-piece draw", "goal <= 0.01");
    reportTime("redo of the stroke", median(redos), median(draws), "one single-piece draw", "goal <= 0.01");
    reportMemory("one smooth step", double(stepBytes), double(under * sizeof(niTypes::niPoint3<float>)));

    niControls::niTransformStep transform(
        {{renderer, renderer->getTransform(),
          niTypes::niMatrix4d::translation(niTypes::niPoint3<float>(1, 2, 3))}});
    std::printf("  %-40s %10zu bytes (goal < 1024)\n", "one transform step", transform.bytes());

    history.clear();
    view.makeCurrent();
    view.getRendererCollection().removeAll();
    return EXIT_SUCCESS;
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
        const auto mesh = orvane::bench::makeScanMesh(triangles, false);
        std::printf("%zu triangles, %zu vertices\n", mesh.triangles.size(), mesh.vertices.size());
        benchErase(mesh);
        wxFrame* frame = nullptr;
        niRenderBaseWindow* canvas = orvane::bench::showViewCanvas(frame, "edit history", kSize);
        const int result = benchSmooth(*canvas, mesh, wanted);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        return result;
    });
}
