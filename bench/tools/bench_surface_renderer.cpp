// Drawing speed of the surface renderer on generated scan meshes, in a real GL window (run it
// under xvfb-run when there is no display). Each figure is set beside a reference measured in
// the same context, as a ratio:
//   - the full draw (vertex-array path) against a bare glDrawElements of the same arrays;
//   - the point sample drawn while the camera drags against the full draw.
// Options: --with-10m-vertices also times the point sample on a 10M-vertex surface (slow to
// generate the first time; the mesh is cached in $ORVANE_BENCH_CACHE).

#include "ScanMesh.h"
#include "ViewBench.h"

#include "tools/niPolySurfRenderer.h"

#include <GL/gl.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using niControls::niPolySurfRenderer;
using niControls::RenderContext;
using orvane::bench::makeScanMesh;
using orvane::bench::toSurface;

namespace {

constexpr int kSize = 256;
constexpr int kSimpleVertexCount = 50000;

// The median of runs timings of body (each ended with glFinish), in seconds.
double medianOf(int runs, const std::function<void()>& body)
{
    return orvane::bench::medianMs(runs,
                                   [&] {
                                       body();
                                       glFinish();
                                   }) /
           1e3;
}

void report(const char* what, double ours, double reference, const char* referenceName, const char* goal)
{
    std::printf("%-44s %9.1f ms %9.1f ms %-24s ratio %7.3f (%s)\n", what, ours * 1e3, reference * 1e3,
                referenceName, ours / reference, goal);
}

// A camera that shows the whole torus (radius about 140) from above and a light along the view.
void beginFrame()
{
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-150, 150, -150, 150, -300, 300);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(-30.0f, 1.0f, 0.0f, 0.0f);
    const GLfloat direction[4] = {0, 0, 1, 0};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
}

std::shared_ptr<niPolySurfRenderer> makeRenderer(std::size_t triangles)
{
    auto surface = std::make_shared<niTypes::niPolySurface>(toSurface(makeScanMesh(triangles, false)));
    auto renderer = std::make_shared<niPolySurfRenderer>();
    renderer->setSurface(surface, std::nullopt, 180, 180, 180, L"bench");
    renderer->setPointStep(niPolySurfRenderer::pointStepFor(surface->vertices().size(), kSimpleVertexCount));
    renderer->prepareResources();
    return renderer;
}

void benchFullDraw(std::size_t triangles)
{
    auto renderer = makeRenderer(triangles);
    const auto& surface = *renderer->surface();
    RenderContext context;
    const auto ours = [&] {
        beginFrame();
        renderer->render(context);
    };
    // The same arrays and the same state, drawn with nothing around the one call.
    const auto bare = [&] {
        beginFrame();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_BLEND);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 12, surface.vertices().data());
        glNormalPointer(GL_FLOAT, 12, surface.vertexNormals().data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * surface.triangles().size()), GL_UNSIGNED_INT,
                       surface.triangles().data());
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    };
    ours();
    bare();
    // Alternate the two so that load from other processes falls on both alike.
    std::vector<double> oursTimes;
    std::vector<double> bareTimes;
    for (int round = 0; round < 5; ++round) {
        oursTimes.push_back(medianOf(1, ours));
        bareTimes.push_back(medianOf(1, bare));
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    const double oursTime = oursTimes[oursTimes.size() / 2];
    const double bareTime = bareTimes[bareTimes.size() / 2];
    char what[96];
    std::snprintf(what, sizeof what, "full draw %.1fM triangles, vertex arrays",
                  static_cast<double>(surface.triangles().size()) / 1e6);
    report(what, oursTime, bareTime, "bare glDrawElements", "<= 1.2");
}

void benchInteracting(std::size_t triangles)
{
    auto renderer = makeRenderer(triangles);
    RenderContext still;
    RenderContext dragging;
    dragging.interacting = 1;
    const auto full = [&] {
        beginFrame();
        renderer->render(still);
    };
    const auto sample = [&] {
        beginFrame();
        renderer->render(dragging);
    };
    full();
    sample();
    const double fullTime = medianOf(3, full);
    const double sampleTime = medianOf(5, sample);
    char what[96];
    std::snprintf(what, sizeof what, "point sample %.1fM vertices, step %d",
                  static_cast<double>(renderer->surface()->vertices().size()) / 1e6, renderer->pointStep());
    report(what, sampleTime, fullTime, "full draw", "<= 0.1");
}

// Times the draws in a GL canvas of its own.
int run(bool with10m)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    auto* canvas = new wxGLCanvas(frame, attributes, wxID_ANY, wxDefaultPosition, wxSize(kSize, kSize));
    frame->SetClientSize(kSize, kSize);
    frame->Show();
    orvane::bench::waitUntilShown(*canvas);
    int result = 0;
    {
        wxGLContext context(canvas);
        if (!context.IsOK() || !context.SetCurrent(*canvas)) {
            std::fprintf(stderr, "no GL context\n");
            result = 2;
        } else {
            std::printf("GL: %s, viewport %d x %d\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                        kSize, kSize);
            benchFullDraw(1000000);
            benchFullDraw(5000000);
            benchInteracting(10000000);
            if (with10m)
                benchInteracting(20000000);
        }
    }
    frame->Destroy();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::getenv("DISPLAY")) {
        std::printf("bench_surface_renderer: no display; run it under xvfb-run\n");
        return 0;
    }
    bool with10m = false;
    for (int i = 1; i < argc; ++i)
        with10m = with10m || std::strcmp(argv[i], "--with-10m-vertices") == 0;

    return orvane::bench::runWithGui(argv, [with10m] { return run(with10m); });
}
