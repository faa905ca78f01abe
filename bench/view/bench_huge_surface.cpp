// Opening one huge scan surface in the real 3D view (run it under xvfb-run when there is no
// display): the generated closed scan mesh, written once as binary PLY into
// $ORVANE_BENCH_CACHE/huge, is loaded and shown as one surface renderer, then turned with the
// mouse and released. Figures, each beside a reference measured in the same run, as a ratio:
//   - time from the start of the load to the first picture on screen against the load alone
//     (goal <= 2);
//   - the longest event-loop stall from the file's arrival (the end of its load, so that handing
//     the surface to the view and the camera fit count) to the finished frame, and after the
//     release of a turn, against 150 ms (goal <= 1);
//   - time to the finished full-quality frame against one single-piece draw of the surface in
//     the same context (goal <= 1.2); after opening also against that draw and the vertex normals,
//     which the opening builds first;
//   - resident bytes of the whole program per triangle after opening, peak and settled, the peak
//     against 30 bytes (goal <= 1);
//   - the viewer started with the file on its command line, from the start of its process to the
//     first picture of the surface, against the viewer started empty plus the converter's load of
//     the file (orvane-convert INPUT), each a whole process (goal <= 1.5 below 100M triangles,
//     <= 2 from 100M).
// The processor time of the whole program beside the finished frame and the single draw tells
// how much of a figure went to other programs on a shared machine.
// The single draw and the turn with its release are repeated in turns; the medians of their
// times are compared and the longest stalls reported.
// Options: --triangles N (default 10000000; several sizes may be given, 100000000 among them),
// --simple N (points drawn as the simplified picture, default 50000), --rounds N (default 3).

#include "ProgramStart.h"
#include "ScanMesh.h"
#include "ViewBench.h"

#include "formats/niPlyFile.h"
#include "tools/niPolySurfRenderer.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using niControls::niPolySurfRenderer;
using niControls::niRenderBaseWindow;
using niControls::niRenderWindow;
using niTypes::niPolySurface;

namespace {

using orvane::bench::Clock;
using orvane::bench::msSince;
using orvane::bench::resetPeak;
using orvane::bench::statusBytes;

constexpr int kSize = 800;
constexpr double kStallGoalMs = 150.0;
constexpr double kPeakBytesGoal = 30.0;
// From this size the start with the file may take up to twice the empty start and the load.
constexpr std::size_t kHugeStartTriangles = 100'000'000;
// A window just put on screen is painted several times over its first half second.
constexpr int kSettleMs = 1000;

std::string plyFile(std::size_t triangles)
{
    const auto folder = orvane::bench::cacheFolder() / "huge";
    std::filesystem::create_directories(folder);
    const auto path = folder / ("scan_" + std::to_string(triangles) + ".ply");
    if (!std::filesystem::exists(path)) {
        const niPolySurface surface = orvane::bench::toSurface(orvane::bench::makeScanMesh(triangles, false));
        std::string reason;
        if (!niTypes::savePLY(surface, path.string(), false, false, true, &reason))
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), reason.c_str());
    }
    return path.string();
}

// The processor time of the whole program (all its threads) in ms.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A short repeating timer that notes the longest time the event loop left it waiting: what
// input arriving at any moment would wait at most.
class StallProbe : public wxTimer
{
  public:
    static constexpr int kPeriodMs = 5;

    void start()
    {
        longest = 0.0;
        last = Clock::now();
        Start(kPeriodMs);
    }
    // The longest stall since start.
    double finish()
    {
        Notify();
        Stop();
        return longest;
    }
    void Notify() override
    {
        longest = std::max(longest, msSince(last) - kPeriodMs);
        last = Clock::now();
    }

  private:
    Clock::time_point last;
    double longest = 0.0;
};

void pumpTurn()
{
    wxTheApp->Yield(true);
    wxMilliSleep(1);
}

// Handles a mouse event at (x, y) as the canvas does.
void mouse(wxWindow& canvas, wxEventType type, int x, int y, bool leftDown)
{
    orvane::bench::sendMouse(canvas, type, wxPoint(x, y), false, leftDown);
}

void report(const char* what, double ours, double reference, const char* referenceName, const char* goal)
{
    std::printf("  %-44s %10.1f %10.1f %-28s ratio %6.3f (%s)\n", what, ours, reference, referenceName,
                ours / reference, goal);
}

// Wall and processor times of repeated runs of one thing.
struct Timing
{
    std::vector<double> wall, processor;

    void add(const Timing& one)
    {
        wall.insert(wall.end(), one.wall.begin(), one.wall.end());
        processor.insert(processor.end(), one.processor.begin(), one.processor.end());
    }
    double medianWall() const { return orvane::bench::median(wall); }
    double medianProcessor() const { return orvane::bench::median(processor); }
};

// One draw of the whole surface in one piece into the view's scene buffer, until the driver is done.
Timing timeDrawInOnePiece(niRenderWindow& view, niPolySurfRenderer& renderer)
{
    const auto start = Clock::now();
    const double processorStart = processorMs();
    orvane::bench::drawInOnePiece(view, renderer);
    return {{msSince(start)}, {processorMs() - processorStart}};
}

struct Redraw
{
    double turnStall;
    double releaseStall;
    Timing timing;
};

// A turn with the left button, then its release and the redraw that follows until it is finished.
Redraw turnAndRelease(wxWindow& canvas, niRenderWindow& view, StallProbe& probe)
{
    const int middle = kSize / 2;
    probe.start();
    mouse(canvas, wxEVT_LEFT_DOWN, middle, middle, true);
    for (int step = 1; step <= 5; ++step) {
        mouse(canvas, wxEVT_MOTION, middle + 10 * step, middle, true);
        pumpTurn();
    }
    Redraw redraw;
    redraw.turnStall = probe.finish();
    view.getRenderContext().sceneComplete = false;
    probe.start();
    const auto release = Clock::now();
    const double releaseProcessor = processorMs();
    mouse(canvas, wxEVT_LEFT_UP, middle + 50, middle, false);
    orvane::bench::runUntilSceneComplete(view);
    redraw.timing = {{msSince(release)}, {processorMs() - releaseProcessor}};
    redraw.releaseStall = probe.finish();
    return redraw;
}

void run(niRenderBaseWindow& canvas, std::size_t triangles, int simple, int rounds)
{
    niRenderWindow& view = canvas.getRenderWindow();
    const std::string path = plyFile(triangles);
    // The processes of the start run before this one holds a surface of its own.
    const orvane::bench::ProgramStartTimes programStart = orvane::bench::measureProgramStart(path, rounds);

    double loadAlone = 0.0;
    double normalsAlone = 0.0;
    std::size_t triangleCount = 0;
    {
        niPolySurface surface;
        const auto start = Clock::now();
        if (!niTypes::loadPLY(surface, path))
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
        loadAlone = msSince(start);
        triangleCount = surface.triangles().size();
        // The opening builds the vertex normals before its first full piece; the single-piece
        // draw below finds them done.
        const auto normalsStart = Clock::now();
        surface.update(niTypes::niSurface::VERTEX_NORMALS);
        normalsAlone = msSince(normalsStart);
    }

    resetPeak();
    const double baseline = statusBytes("VmRSS");
    const auto openStart = Clock::now();
    auto surface = std::make_shared<niPolySurface>();
    niTypes::loadPLY(*surface, path);
    const double openLoad = msSince(openStart);
    // Handing the surface to the view and the fit hold the event loop as much as the drawing.
    StallProbe probe;
    probe.start();
    auto renderer = std::make_shared<niPolySurfRenderer>();
    renderer->setSurface(surface, std::nullopt, 180, 180, 180, L"huge");
    renderer->setPointStep(niPolySurfRenderer::pointStepFor(surface->vertices().size(), simple));
    view.addRenderer(renderer, true);
    // The fit asks the canvas to repaint, and the paint draws the first picture; the flag of the
    // former scene is cleared so that the wait below sees the new one.
    view.getRenderContext().sceneComplete = false;
    view.OnCommand("Camera: Fit", nullptr);
    const double arrived = msSince(openStart);
    const auto restart = Clock::now();
    const double restartProcessor = processorMs();
    while (!view.isPreviewShown() && !view.getRenderContext().sceneComplete)
        pumpTurn();
    const double firstPicture = msSince(openStart);
    orvane::bench::runUntilSceneComplete(view);
    const double finished = msSince(restart);
    const double finishedProcessor = processorMs() - restartProcessor;
    const double openStall = probe.finish();
    const double settled = statusBytes("VmRSS");
    const double peak = statusBytes("VmHWM");

    // Single-piece draws and redraws after a turn's release, in turns, so that both see the same
    // state of a shared machine; the medians are compared and the longest stalls kept.
    Timing single, afterRelease;
    double turnStall = 0.0, releaseStall = 0.0;
    for (int round = 0; round < rounds; ++round) {
        single.add(timeDrawInOnePiece(view, *renderer));
        const Redraw redraw = turnAndRelease(canvas, view, probe);
        afterRelease.add(redraw.timing);
        turnStall = std::max(turnStall, redraw.turnStall);
        releaseStall = std::max(releaseStall, redraw.releaseStall);
    }

    std::printf("%zu triangles: load alone %.0f ms, renderer in view after %.0f ms, piece %zu triangles\n",
                triangleCount, loadAlone, arrived, view.getPieceLength());
    // The two loads of the same file may differ much on a busy machine: what the view adds
    // to the load of the opening tells the cost of the view apart from that noise.
    std::printf(
        "  load of the opening %.0f ms, then %.0f ms to the renderer in view, %.0f ms to the first picture\n",
        openLoad, arrived - openLoad, firstPicture - openLoad);
    report("viewer start with the file to first picture (ms)", programStart.startWithFile,
           programStart.emptyStart + programStart.converterLoad, "empty start + converter load",
           triangles >= kHugeStartTriangles ? "<= 2" : "<= 1.5");
    std::printf("  viewer started empty %.0f ms, converter's load %.0f ms (whole processes, medians of %d)\n",
                programStart.emptyStart, programStart.converterLoad, rounds);
    report("load start to first picture (ms)", firstPicture, loadAlone, "load alone", "<= 2");
    report("longest stall, arrival to finished (ms)", openStall, kStallGoalMs, "goal", "<= 1");
    report("longest stall during a turn (ms)", turnStall, kStallGoalMs, "goal", "<= 1");
    report("longest stall after release (ms)", releaseStall, kStallGoalMs, "goal", "<= 1");
    report("finished frame (ms)", finished, single.medianWall(), "one single-piece draw", "<= 1.2");
    report("finished frame (ms)", finished, normalsAlone + single.medianWall(),
           "vertex normals + single draw", "<= 1.2");
    report("release to finished frame (ms), median", afterRelease.medianWall(), single.medianWall(),
           "single-piece draw, median", "<= 1.2");
    std::printf("  processor time of the program: finished frame %.0f ms, release to finished %.0f ms, "
                "single-piece draw %.0f ms (medians of %d)\n",
                finishedProcessor, afterRelease.medianProcessor(), single.medianProcessor(), rounds);
    report("peak bytes per triangle of the whole program", peak / double(triangleCount), kPeakBytesGoal,
           "goal", "<= 1");
    std::printf("  bytes per triangle of the whole program: settled %.1f (before opening %.1f)\n",
                settled / double(triangleCount), baseline / double(triangleCount));
    view.makeCurrent();
    view.getRendererCollection().removeAll();
}

} // namespace

int main(int argc, char** argv)
{
    int childCode = 0;
    if (orvane::bench::runStartChild(argc, argv, childCode))
        return childCode;
    std::vector<std::size_t> sizes;
    int simple = 50000;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--triangles") == 0)
            sizes.push_back(std::strtoull(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--simple") == 0)
            simple = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (sizes.empty())
        sizes.push_back(10'000'000);
    return orvane::bench::runWithGui(argv, [&] {
        wxFrame* frame = nullptr;
        niRenderBaseWindow* canvas = orvane::bench::showViewCanvas(frame, "huge surface", kSize);
        // The surface is opened into a view that has settled, as a user opens one.
        orvane::bench::runEventLoopFor(kSettleMs);
        for (std::size_t triangles : sizes)
            run(*canvas, triangles, simple, rounds);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        return 0;
    });
}
