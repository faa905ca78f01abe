#include "ViewBench.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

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

double statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line[length] == ':')
            return std::atof(line.c_str() + length + 1) * 1024.0;
    }
    return 0.0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

niControls::niRenderBaseWindow* showViewCanvas(wxFrame*& frame, const char* title, int size)
{
    frame = new wxFrame(nullptr, wxID_ANY, title);
    auto* canvas =
        new niControls::niRenderBaseWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(size, size), 0, "view");
    frame->SetClientSize(size, size);
    frame->Show();
    for (int i = 0; i < 400 && !canvas->IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return canvas;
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
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start the GUI toolkit (is DISPLAY set?)\n");
        return 2;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();
    const int result = body();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

} // namespace orvane::bench
