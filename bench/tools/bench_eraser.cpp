// Speed of the eraser on a generated scan mesh of about 10M triangles (cached in
// $ORVANE_BENCH_CACHE), in a real GL window (run it under xvfb-run when there is no display).
// Each figure is set beside a reference measured in the same run, as a ratio:
//   - apply (the one rewrite of a textured surface with a third of its triangles erased) against
//     copying its vertex, triangle and texture coordinate arrays once;
//   - committing a circle stroke that covers the whole view against one full draw of the scene,
//     on the finished scene and right after a camera change;
//   - one sphere erase step (a Ctrl-drag event with the button held) against the same draw, on
//     the finished scene and while the progressive drawing runs (with the distance between the
//     sphere centres the two give).
// Options: --triangles N (default 10000000).

#include "ScanMesh.h"
#include "ViewBench.h"

#include "geometry/niRemoveHidden.h"
#include "toolbar/niToolbarGL.h"
#include "tools/niEraseManipulator.h"
#include "tools/niPolySurfRenderer.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"
#include "view/niViewCamera.h"

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using niControls::niEraseManipulator;
using niControls::niPolySurfRenderer;
using niControls::niRenderBaseWindow;
using niControls::niRenderWindow;
using niTypes::niPolySurface;

namespace {

using orvane::bench::medianMs;

constexpr int kSize = 512;

void report(const char* what, double ours, double reference, const char* referenceName, const char* goal)
{
    std::printf("%-36s %9.1f ms %9.1f ms %-30s ratio %6.3f (%s)\n", what, ours, reference, referenceName,
                ours / reference, goal);
}

// The mesh with one texture coordinate per vertex and a small picture.
std::shared_ptr<niPolySurface> texturedSurface(const orvane::bench::ScanMesh& mesh)
{
    auto surface = std::make_shared<niPolySurface>(orvane::bench::toSurface(mesh));
    auto& coordinates = surface->wholeTexture().coordinates;
    coordinates.resize(mesh.vertices.size());
    for (std::size_t v = 0; v < coordinates.size(); ++v)
        coordinates[v] = {float(v % 1024) / 1024.0f, float(v / 1024 % 1024) / 1024.0f};
    surface->wholeTexture().image = std::make_shared<niTypes::niImage<unsigned char>>(64, 64, 3, 192);
    return surface;
}

void benchApply(const niPolySurface& source)
{
    const std::size_t triangles = source.triangles().size();
    // The first third of the triangles: consecutive rows of the scan, as a brush leaves them.
    std::vector<unsigned char> triangleMask(triangles, 1);
    std::fill(triangleMask.begin(), triangleMask.begin() + std::ptrdiff_t(triangles / 3), 0);
    niPolySurface work;
    std::vector<unsigned char> vertexMask;
    const double apply = medianMs(
        3,
        [&] {
            work = source;
            vertexMask.assign(source.vertices().size(), 1);
        },
        [&] { niTypes::removeHiddenElements(work, vertexMask, triangleMask); });
    std::printf("apply kept %zu of %zu triangles, %zu of %zu vertices\n", work.triangles().size(), triangles,
                work.vertices().size(), source.vertices().size());
    std::vector<niTypes::niPoint3<float>> vertices;
    std::vector<niTypes::niPoint3<int>> triangleCopy;
    std::vector<niTypes::niPoint2<float>> coordinates;
    const double copy = medianMs(
        3,
        [&] {
            std::vector<niTypes::niPoint3<float>>().swap(vertices);
            std::vector<niTypes::niPoint3<int>>().swap(triangleCopy);
            std::vector<niTypes::niPoint2<float>>().swap(coordinates);
        },
        [&] {
            vertices = source.vertices();
            triangleCopy = source.triangles();
            coordinates = source.wholeTexture().coordinates;
        });
    report("apply, a third erased", apply, copy, "copy of the arrays once", "goal <= 3");
}

// A mouse event with Ctrl held.
void send(niRenderBaseWindow& canvas, wxEventType type, const wxPoint& at, bool left)
{
    orvane::bench::sendMouse(canvas, type, at, true, left);
}

int run(std::size_t triangleCount)
{
    const auto mesh = orvane::bench::makeScanMesh(triangleCount, false);
    std::printf("%zu triangles, %zu vertices\n", mesh.triangles.size(), mesh.vertices.size());
    benchApply(*texturedSurface(mesh));

    wxFrame* frame = nullptr;
    niRenderBaseWindow* canvas = orvane::bench::showViewCanvas(frame, "eraser", kSize);
    orvane::bench::runEventLoopFor(200);
    niRenderWindow& view = canvas->getRenderWindow();
    auto owned = std::make_unique<niControls::niToolbarGL>(&view);
    niControls::niToolbarGL* toolbar = owned.get();
    view.setToolbar(std::move(owned));
    niEraseManipulator& eraser = niEraseManipulator::install(view, toolbar, 0);
    auto renderer = std::make_shared<niPolySurfRenderer>();
    renderer->setSurface(std::make_shared<niPolySurface>(orvane::bench::toSurface(mesh)), std::nullopt, 180,
                         180, 180, L"scan");
    renderer->setPointStep(0);
    view.addRenderer(renderer);
    view.OnCommand("Camera: Fit", nullptr);
    orvane::bench::runEventLoopFor(100);
    // The whole scene in one step, so that the scene buffer holds its depth for the eraser.
    const auto drawWhole = [&] {
        view.getRenderContext().interacting = 1;
        view.restartScene();
        view.getRenderContext().interacting = 0;
    };
    drawWhole();

    view.makeCurrent();
    niControls::niFrameBufferObject& scene = *view.getBuffer(niRenderWindow::BUFFER_SCENE, 0);
    niControls::RenderContext context;
    const double redraw = medianMs(
        3,
        [&] {
            scene.bind();
            view.getCamera().applyEye(0);
        },
        [&] {
            renderer->render(context);
            glFinish();
            scene.unbind();
        });
    drawWhole();

    view.getManipulators().activate(niControls::iManipulator::ID_ERASE);
    if (!eraser.begin({}, view.getContext())) {
        std::printf("the eraser did not start\n");
        return EXIT_FAILURE;
    }
    for (int i = 0; i < 40; ++i)
        eraser.grow();
    const int step = int(eraser.getCircleRadius());
    const auto showAll = [&] {
        renderer->triangleVisibility().assign(renderer->surface()->triangles().size(), 1);
        renderer->vertexVisibility().assign(renderer->surface()->vertices().size(), 1);
    };
    // A zigzag over the whole view, rows one brush radius apart; only the commit at the release
    // is timed.
    const auto zigzag = [&] {
        showAll();
        // Pressed in the middle, away from the hint panel in the corner.
        send(*canvas, wxEVT_LEFT_DOWN, {kSize / 2, kSize / 2}, true);
        for (int y = 0, row = 0; y <= kSize + step; y += step, ++row)
            send(*canvas, wxEVT_MOTION, {row % 2 ? 0 : kSize, std::min(y, kSize - 1)}, true);
    };
    const double stroke = medianMs(3, zigzag, [&] {
        send(*canvas, wxEVT_LEFT_UP, {kSize / 2, kSize / 2}, false);
    });
    const auto& mask = renderer->triangleVisibility();
    std::printf("stroke radius %d px hid %zu of %zu triangles\n", step,
                std::size_t(std::count(mask.begin(), mask.end(), 0)), mask.size());
    report("circle stroke commit, whole view", stroke, redraw, "one full draw of the scene", "goal <= 2");
    // The same right after a camera change: the drawing has just started again, so the commit
    // first finishes the scene whose depth tells what is visible.
    const double strokeRestarted = medianMs(
        3,
        [&] {
            zigzag();
            niControls::niViewCamera& camera = view.getCamera();
            camera.setModelViewMatrix(camera.getModelViewMatrix() *
                                      niTypes::niMatrix4d::rotation(0.01, niTypes::niPoint3<float>(0, 1, 0)));
            view.restartScene();
        },
        [&] {
            send(*canvas, wxEVT_LEFT_UP, {kSize / 2, kSize / 2}, false);
        });
    report("circle commit after a camera change", strokeRestarted, redraw, "one full draw of the scene",
           "goal <= 2");

    eraser.setMode(niEraseManipulator::MODE_SPHERE);
    drawWhole();
    showAll();
    std::vector<wxPoint> path;
    for (int i = 0; i < 40; ++i)
        path.push_back({kSize / 4 + i * kSize / 80, kSize / 2});
    std::size_t next = 0;
    const double sphere = medianMs(
        int(path.size()), [] {}, [&] { send(*canvas, wxEVT_MOTION, path[next++ % path.size()], true); });
    std::printf(
        "sphere radius %.1f hid %zu vertices along its path\n", eraser.getSphereRadius(),
        std::size_t(std::count(renderer->vertexVisibility().begin(), renderer->vertexVisibility().end(), 0)));
    report("sphere erase step", sphere, redraw, "one full draw of the scene", "goal <= 0.1");

    // While the progressive drawing runs: the scene has just been started again before each step.
    // The sphere must find the same centre as on the finished frame.
    const wxPoint probe = path.front();
    drawWhole();
    send(*canvas, wxEVT_MOTION, probe, false);
    const niTypes::niPoint3<float> finishedCentre = eraser.getCentre();
    view.restartScene();
    send(*canvas, wxEVT_MOTION, probe, false);
    const niTypes::niPoint3<float> drawingCentre = eraser.getCentre();
    const niTypes::niPoint3<float> apart = drawingCentre - finishedCentre;
    std::printf("sphere centre while drawing vs finished frame: %.4f apart (radius %.2f), %s\n",
                std::sqrt(niTypes::dot(apart, apart)), eraser.getSphereRadius(),
                view.getRenderContext().sceneComplete ? "scene finished meanwhile" : "scene still partial");
    showAll();
    next = 0;
    const double sphereDrawing = medianMs(
        int(path.size()), [&] { view.restartScene(); },
        [&] { send(*canvas, wxEVT_MOTION, path[next++ % path.size()], true); });
    report("sphere step while drawing", sphereDrawing, redraw, "one full draw of the scene", "goal <= 0.1");

    eraser.finish(true, view.getContext());
    frame->Destroy();
    wxTheApp->ProcessIdle();
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t triangles = 10'000'000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--triangles") == 0)
            triangles = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return orvane::bench::runWithGui(argv, [&] { return run(triangles); });
}
