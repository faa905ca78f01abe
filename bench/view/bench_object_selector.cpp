// Selecting on one large scan surface in the real 3D view (run it under xvfb-run when there is
// no display). The generated closed scan mesh is shown fitted in an 800 x 800 view; each figure
// stands beside one full draw of that surface in the view's scene buffer, measured in the same
// run, as a ratio (medians of three):
//   - a rectangle polygon selection over the left half of the view, visible only and through
//     (goal <= 2 each), and the same through GL selection mode, the way picking used to work;
//   - the commit of a paint stroke across the surface, visible only (goal <= 2);
//   - the point under a double click, found by drawing each surface clipped to its pixel;
//   - the peak of the program's own heap a selection adds, per triangle, beyond the selection it
//     leaves (goal <= 2); every operator new of the program is counted, the GL driver's buffers
//     are not (the visible-only pick draws the surface once, as a redraw does).
// Options: --triangles N (default 5000000), --no-gl (skip the slow GL selection figure).

#include "ScanMesh.h"
#include "ViewBench.h"

#include "tools/niObjectSelector.h"
#include "tools/niPolySurfRenderer.h"
#include "view/niFrameBufferObject.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

using niControls::iRenderer;
using niControls::niObjectSelector;
using niControls::niPolySurfRenderer;
using niControls::niRenderWindow;

// The bytes the program holds through operator new, now and at the most since last reset.
struct HeapCount
{
    std::atomic<std::size_t> live{0};
    std::atomic<std::size_t> peak{0};
} heap;

// Each block carries its size in front, in a header that keeps the alignment of malloc.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* operator new(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    const std::size_t now = heap.live += size;
    std::size_t peak = heap.peak;
    while (now > peak && !heap.peak.compare_exchange_weak(peak, now)) {
    }
    return block + kHeader;
}

void operator delete(void* pointer) noexcept
{
    if (!pointer)
        return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    heap.live -= size;
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace {

using orvane::bench::Clock;
using orvane::bench::median;
using orvane::bench::msSince;

constexpr int kSize = 800;
constexpr int kRuns = 3;

// The median time of body in ms, with the GL work it queued finished.
double timed(const std::function<void()>& body, int runs = kRuns)
{
    return orvane::bench::medianMs(runs, [&] {
        body();
        glFinish();
    });
}

void mouse(wxWindow& canvas, wxEventType type, int x, int y, bool control, bool leftDown)
{
    orvane::bench::sendMouse(canvas, type, wxPoint(x, y), control, leftDown);
}

// Bytes a selection holds: its indices and its mask.
double selectionBytes(const niPolySurfRenderer& renderer)
{
    return double(renderer.selection().size() * sizeof(int) + renderer.selectedMask().size());
}

int run(std::size_t triangleCount, bool withGL)
{
    wxFrame* frame = nullptr;
    niControls::niRenderBaseWindow* canvas = orvane::bench::showViewCanvas(frame, "selector", kSize);
    niRenderWindow& view = canvas->getRenderWindow();
    auto owned = std::make_unique<niObjectSelector>();
    niObjectSelector& selector = *owned;
    selector.setRenderWindow(&view);
    selector.setEnabled(true);
    view.setSelector(std::move(owned));

    auto surface = std::make_shared<niTypes::niPolySurface>(
        orvane::bench::toSurface(orvane::bench::makeScanMesh(triangleCount, false)));
    auto renderer = std::make_shared<niPolySurfRenderer>();
    renderer->setSurface(surface, std::nullopt, 180, 180, 180, L"scan");
    view.addRenderer(renderer, true);
    view.OnCommand("Camera: Fit", nullptr);
    orvane::bench::runUntilSceneComplete(view);
    const double elements = double(surface->triangles().size());

    view.makeCurrent();
    niControls::niFrameBufferObject& scene = *view.getBuffer(niRenderWindow::BUFFER_SCENE, 0);
    const auto fullDraw = [&] {
        scene.bind();
        view.getCamera().applyEye(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        niControls::RenderContext context;
        renderer->render(context);
        scene.unbind();
    };
    const double redraw = timed(fullDraw);
    std::printf("triangles %zu, view %d x %d, one full draw %.0f ms\n", surface->triangles().size(), kSize,
                kSize, redraw);

    selector.setSelectionType(iRenderer::SELECT_POLYGON);
    const wxRect leftHalf(0, 0, kSize / 2, kSize);
    const auto rectangle = [&] { selector.selectInRect(leftHalf, 0); };
    for (const bool visibleOnly : {true, false}) {
        selector.setVisibleOnly(visibleOnly);
        const double ms = timed(rectangle);
        std::printf("rectangle over half, %-12s %8.0f ms  %5.2f x full draw (goal <= 2), %zu selected\n",
                    visibleOnly ? "visible only" : "through", ms, ms / redraw, renderer->selection().size());
    }
    if (withGL) {
        renderer->setPickPath(niPolySurfRenderer::PICK_GL);
        selector.setVisibleOnly(false);
        const double ms = timed(rectangle, 1);
        std::printf("rectangle over half, through, GL selection %8.0f ms  %5.2f x full draw\n", ms,
                    ms / redraw);
        renderer->setPickPath(niPolySurfRenderer::PICK_AUTO);
    }

    // Peak memory of one selection beyond what it leaves, through and visible only.
    for (const bool visibleOnly : {false, true}) {
        selector.setVisibleOnly(visibleOnly);
        renderer->setSelection(iRenderer::SELECT_OBJECT, {});
        const std::size_t before = heap.live;
        heap.peak = before;
        rectangle();
        const double extra = double(heap.peak - before) - selectionBytes(*renderer);
        std::printf("peak extra memory, %-12s %6.2f bytes per triangle beyond the selection (goal <= 2)\n",
                    visibleOnly ? "visible only" : "through", extra / elements);
    }

    // The point of a double click on the surface: one draw per surface clipped to one pixel.
    niTypes::niPoint3<float> point;
    const double pick = timed([&] { selector.pointUnderCursor(kSize / 4, kSize / 2, point); });
    std::printf("double-click point              %8.0f ms  %5.2f x full draw\n", pick, pick / redraw);

    // A paint stroke across the middle of the surface, committed on the release of Ctrl.
    view.OnCommand("Selector: paint", nullptr);
    selector.setVisibleOnly(true);
    const int middle = kSize / 2;
    std::vector<double> commits;
    for (int k = 0; k < kRuns; ++k) {
        mouse(*canvas, wxEVT_LEFT_DOWN, kSize / 8, middle, true, true);
        for (int x = kSize / 8; x <= kSize * 7 / 8; x += 25)
            mouse(*canvas, wxEVT_MOTION, x, middle + (x % 50), true, true);
        const auto start = Clock::now();
        mouse(*canvas, wxEVT_LEFT_UP, kSize * 7 / 8, middle, false, false);
        glFinish();
        commits.push_back(msSince(start));
    }
    const double commit = median(commits);
    std::printf("paint commit, visible only      %8.0f ms  %5.2f x full draw (goal <= 2), %zu selected\n",
                commit, commit / redraw, renderer->selection().size());
    frame->Destroy();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t triangles = 5'000'000;
    bool withGL = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--triangles") == 0 && i + 1 < argc)
            triangles = static_cast<std::size_t>(std::atoll(argv[++i]));
        else if (std::strcmp(argv[i], "--no-gl") == 0)
            withGL = false;
    }
    return orvane::bench::runWithGui(argv, [&] { return run(triangles, withGL); });
}
