// The viewer's application with its crash handling, faulting on purpose (a write
// through a null pointer) once its event loop runs. With the argument "gl" a GL
// context is current in a shown canvas when the fault happens.

#include "Viewer3d/MyApp.h"
#include "tests/support/ShownGLCanvas.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include <memory>

namespace {

class CrashingViewer : public Zantor::Viewer3d::MyApp
{
  public:
    bool OnInit() override
    {
        wxHandleFatalExceptions(true);
        if (!setUpLanguage(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath()))
            return false;
        if (argc > 1 && argv[1] == "gl") {
            m_canvas = std::make_unique<OrvaneTests::ShownGLCanvas>("Crashing viewer", 64, 64);
            if (!m_canvas->isReady())
                return false;
        }
        m_fault = std::make_unique<wxTimer>();
        m_fault->Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            volatile int* volatile nowhere = nullptr;
            *nowhere = 1;
        });
        m_fault->StartOnce(10);
        return true;
    }

  private:
    std::unique_ptr<OrvaneTests::ShownGLCanvas> m_canvas;
    std::unique_ptr<wxTimer> m_fault;
};

} // namespace

wxIMPLEMENT_APP(CrashingViewer);
