/*
 * Shared helpers for the view benchmarks: a steady-clock stopwatch and medians of timings, memory
 * readings from /proc, a shown view canvas, loops that pump toolkit events until a window shows or
 * a scene is drawn, a one-piece draw into the scene buffer, and synthetic mouse events. The
 * canvas, event and drawing helpers use wxTheApp, which runWithGui sets up before it calls the
 * benchmark's body and tears down after.
 */
#include "ViewBench.h"

#include "view/iRenderer.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace orvane::bench {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With the 21 steps of the brush bench the index is 10, the exact middle.
    return values[values.size() / 2];
}

double medianMs(int runs, const std::function<void()>& body)
{
    // An empty prepare, so both overloads time the body the same way.
    return medianMs(
        runs, [] {}, body);
}

double medianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        prepare();
        const auto start = Clock::now();
        body();
        times.push_back(msSince(start));
    }
    return median(times);
}

double statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        // The colon check keeps a field from matching a longer name with the same start; "VmRSS:
        // 1234 kB" gives 1234 times 1024 bytes, and a missing field gives 0.
        if (line.compare(0, length, field) == 0 && line[length] == ':')
            return std::atof(line.c_str() + length + 1) * 1024.0;
    }
    return 0.0;
}

void resetPeak()
{
    // Writing 5 to clear_refs resets the process's peak resident size on Linux.
    std::ofstream("/proc/self/clear_refs") << "5";
}

niControls::niRenderBaseWindow* showViewCanvas(wxFrame*& frame, const char* title, int size)
{
    frame = new wxFrame(nullptr, wxID_ANY, title);
    auto* canvas =
        new niControls::niRenderBaseWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(size, size), 0, "view");
    frame->SetClientSize(size, size);
    frame->Show();
    waitUntilShown(*canvas);
    return canvas;
}

void waitUntilShown(wxWindow& window)
{
    // 400 turns of 5 ms, about two seconds; it returns quietly if the window is still hidden.
    for (int i = 0; i < 400 && !window.IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

void runUntilSceneComplete(niControls::niRenderWindow& view)
{
    while (!view.getRenderContext().sceneComplete) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    // The last pieces may still be in the driver's queue: the frame is finished once they are drawn.
    if (view.makeCurrent())
        glFinish();
}

void drawInOnePiece(niControls::niRenderWindow& view, niControls::iRenderer& renderer)
{
    view.makeCurrent();
    // Binding the scene buffer sends the draw off screen, with a fresh RenderContext rather than
    // the view's own.
    niControls::niFrameBufferObject& scene = *view.getBuffer(niControls::niRenderWindow::BUFFER_SCENE, 0);
    scene.bind();
    view.getCamera().applyEye(0);
    niControls::RenderContext context;
    renderer.render(context);
    // Finishing before the unbind makes the caller's timing include the driver's work.
    glFinish();
    scene.unbind();
}

void sendMouse(wxWindow& canvas, wxEventType type, const wxPoint& at, bool control, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetControlDown(control);
    event.SetLeftDown(leftDown);
    event.SetEventObject(&canvas);
    // ProcessEvent runs the canvas's handlers before it returns, so a timed call covers the whole
    // handling.
    canvas.GetEventHandler()->ProcessEvent(event);
}

void runEventLoopFor(int ms)
{
    const auto start = Clock::now();
    while (msSince(start) < ms) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
}

int runWithGui(char** argv, const std::function<int()>& body)
{
    wxApp::SetInstance(new wxApp);
    // Only the program name reaches the toolkit, so the benchmark's own options are not parsed by
    // it.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start the GUI toolkit (is DISPLAY set?)\n");
        return 2;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // No main loop is started; the body drives events itself through Yield.
    wxTheApp->CallOnInit();
    const int result = body();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

} // namespace orvane::bench
