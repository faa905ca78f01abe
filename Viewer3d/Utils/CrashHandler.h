#pragma once

#include "Viewer3d/Utils/DebugReport.h"

#include <optional>

namespace Zantor::Viewer3d::Utils {

// The fatal-signal handling of the viewer. Everything that can be known before a fault
// (the text of "info.txt", the report run's command line, an alternate signal stack) is
// made at start-up; the handler itself only writes the raw stack to a prepared file and
// runs the program again in its report mode, which builds the archive outside the
// faulting process, then ends the process with the signal it got. So a fault while a lock
// of the allocator or the GL driver is held, a fault on a worker thread, an abort and a
// stack overflow (on the thread that installed the handler) all leave a report.
class CrashHandler
{
  public:
    // Prepares the report and handles SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT from now
    // on. Call once, on the main thread; false when the report cannot be prepared.
    static bool install(const wxString& productTitle, const ReportLocale& locale);

    // Adds the OpenGL driver's strings to the prepared "info.txt".
    static void noteGLDriver(const Platform::GLDriverStrings& gl);

    // The crash record when the command line asks for the report run.
    static std::optional<CrashRecord> reportRequest(int argc, const wxChar* const* argv);
};

} // namespace Zantor::Viewer3d::Utils
