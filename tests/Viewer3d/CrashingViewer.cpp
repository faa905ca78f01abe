// The viewer's application with its crash handling, faulting on purpose once its event loop
// runs. The argument chooses the fault: none for a write through a null pointer, "gl" for
// the same with a GL context current in a shown canvas, "abort" for an abort (what a failed
// heap check, an assertion and std::terminate end in), "thread" for a write through a null
// pointer on a worker thread, "overflow" for a stack overflow, "wait" for none at all (the
// test sends the signal).

#include "Viewer3d/MyApp.h"
#include "tests/support/ShownGLCanvas.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include <cstdlib>
#include <memory>
#include <thread>

// Outside an anonymous namespace and never inlined, so that the report's stack names them.
namespace CrashingViewerFaults {

[[gnu::noinline]] void writeThroughNull()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// Deeper than any stack; volatile so that the recursion is not seen as endless.
volatile int recursionLimit = 1 << 30;

// Each call keeps a page of its own on the stack, so the recursion cannot be turned into a loop.
[[gnu::noinline]] int recurse(int depth)
{
    volatile char page[4096];
    page[depth % sizeof page] = static_cast<char>(depth);
    if (depth >= recursionLimit)
        return page[0];
    return recurse(depth + 1) + page[0];
}

[[gnu::noinline]] void faultNow(const wxString& fault)
{
    if (fault == "abort")
        std::abort();
    if (fault == "thread")
        std::thread(writeThroughNull).join();
    if (fault == "overflow")
        recurse(0);
    if (fault != "wait")
        writeThroughNull();
}

} // namespace CrashingViewerFaults

namespace {

class CrashingViewer : public Zantor::Viewer3d::MyApp
{
  public:
    bool OnInit() override
    {
        if (!setUpLanguage(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath()))
            return false;
        prepareCrashReport();
        const wxString fault = argc > 1 ? argv[1] : wxString();
        if (fault == "gl") {
            m_canvas = std::make_unique<OrvaneTests::ShownGLCanvas>("Crashing viewer", 64, 64);
            if (!m_canvas->isReady())
                return false;
        }
        m_fault = std::make_unique<wxTimer>();
        m_fault->Bind(wxEVT_TIMER, [fault](wxTimerEvent&) { CrashingViewerFaults::faultNow(fault); });
        // Started on the first idle event, where the application also notes the GL driver.
        Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            event.Skip();
            if (!m_started) {
                m_started = true;
                m_fault->StartOnce(10);
            }
        });
        // The canvas's own event pumping may have used up the idle event that was due.
        wxWakeUpIdle();
        return true;
    }

  private:
    std::unique_ptr<OrvaneTests::ShownGLCanvas> m_canvas;
    std::unique_ptr<wxTimer> m_fault;
    bool m_started = false;
};

} // namespace

wxIMPLEMENT_APP(CrashingViewer);
