// What the view's toolbar costs while the pointer moves over it, with a 5M-triangle surface in
// the view, in a real GL window (run it under xvfb-run when there is no display). Each figure
// is set beside one full redraw of the scene measured in the same run, as a ratio (goal <= 0.1):
//   - moving from one button onto the next until its tooltip balloon is on screen;
//   - a click on a group head until its opened group is on screen.
// Options: --triangles N (default 5000000). Meshes are cached in $ORVANE_BENCH_CACHE.

#include "ScanMesh.h"
#include "ViewBench.h"

#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niViewToolbar.h"
#include "tools/niPolySurfRenderer.h"
#include "view/niRenderBaseWindow.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using niControls::niRenderWindow;
using niControls::niViewToolbar;

namespace {

using orvane::bench::Clock;
using orvane::bench::median;
using orvane::bench::msSince;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRounds = 7;

// Runs the event loop until done holds and the toolbar has drawn what it asked for.
void runUntil(niControls::niToolbarGL& toolbar, const std::function<bool()>& done)
{
    const auto start = Clock::now();
    while ((!done() || toolbar.isRedrawPending()) && msSince(start) < 5000)
        wxTheApp->Yield(true);
    glFinish();
}

void report(const char* what, double ours, double reference)
{
    std::printf("%-44s %9.2f ms %9.1f ms %-22s ratio %6.3f (<= 0.1)\n", what, ours, reference,
                "full scene redraw", ours / reference);
}

int run(std::size_t triangles)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "toolbar hover", wxPoint(0, 0));
    auto* host = new niControls::niRenderWindowFrame(frame);
    frame->SetClientSize(kWidth, kHeight);
    frame->Show();
    niControls::niRenderBaseWindow* canvas = host->getCanvas();
    orvane::bench::waitUntilShown(*canvas);
    orvane::bench::runEventLoopFor(200);
    niViewToolbar& buttons = niViewToolbar::install(*host);
    niControls::niToolbarGL& toolbar = buttons.getToolbar();
    niRenderWindow& view = host->getRenderWindow();

    const auto mesh = orvane::bench::makeScanMesh(triangles, false);
    auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
    renderer->setSurface(std::make_shared<niTypes::niPolySurface>(orvane::bench::toSurface(mesh)),
                         std::nullopt, 180, 180, 180, L"scan");
    renderer->setPointStep(0);
    view.addRenderer(renderer);
    view.OnCommand("Camera: Fit", nullptr);
    orvane::bench::runEventLoopFor(100);

    // One full redraw: the whole scene drawn in one step, composed and shown.
    std::vector<double> redraws;
    for (int r = 0; r < kRounds; ++r) {
        view.getRenderContext().interacting = 1;
        const auto start = Clock::now();
        view.restartScene();
        glFinish();
        redraws.push_back(msSince(start));
        view.getRenderContext().interacting = 0;
    }
    view.restartScene();
    orvane::bench::runUntilSceneComplete(view);
    toolbar.layout();

    const auto centre = [&](niViewToolbar::Button button) {
        const niControls::niTBRect rect = toolbar.rectOf(*buttons.getButton(button));
        return wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    };
    std::vector<double> hovers;
    std::vector<double> groups;
    for (int r = 0; r < kRounds; ++r) {
        orvane::bench::sendMouse(*canvas, wxEVT_MOTION, centre(niViewToolbar::BUTTON_HOME));
        runUntil(toolbar, [&] { return buttons.getButton(niViewToolbar::BUTTON_HOME)->isTooltipShown(); });
        auto start = Clock::now();
        orvane::bench::sendMouse(*canvas, wxEVT_MOTION, centre(niViewToolbar::BUTTON_FIT));
        runUntil(toolbar, [&] { return buttons.getButton(niViewToolbar::BUTTON_FIT)->isTooltipShown(); });
        hovers.push_back(msSince(start));

        start = Clock::now();
        orvane::bench::sendMouse(*canvas, wxEVT_MOTION, centre(niViewToolbar::BUTTON_RENDER_MODE));
        orvane::bench::sendMouse(*canvas, wxEVT_LEFT_DOWN, centre(niViewToolbar::BUTTON_RENDER_MODE));
        orvane::bench::sendMouse(*canvas, wxEVT_LEFT_UP, centre(niViewToolbar::BUTTON_RENDER_MODE));
        runUntil(toolbar, [&] { return buttons.getButton(niViewToolbar::BUTTON_RENDER_MODE)->isOpen(); });
        groups.push_back(msSince(start));

        buttons.getButton(niViewToolbar::BUTTON_RENDER_MODE)->closeGroup();
        orvane::bench::sendMouse(*canvas, wxEVT_MOTION, wxPoint(kWidth / 2, kHeight / 2));
        runUntil(toolbar, [] { return true; });
    }

    const double redraw = median(redraws);
    std::printf("%zu triangles, %d x %d window\n", mesh.triangles.size(), kWidth, kHeight);
    report("hover onto the next button, tooltip shown", median(hovers), redraw);
    report("open a group with a click", median(groups), redraw);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t triangles = 5'000'000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--triangles") == 0)
            triangles = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return orvane::bench::runWithGui(argv, [triangles] { return run(triangles); });
}
