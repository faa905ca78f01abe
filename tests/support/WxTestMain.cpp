// Entry point of the test programs that open real windows.
//
// It starts a GUI wxApp (GTK aborts without one), sends the wx log to stderr so
// that no log box can block a headless run, and arms a watchdog that ends a hung
// run with a message instead of waiting for the CTest time-out. The desktop's data folder, where
// GTK keeps the list of recently used files, is a scratch folder unless the test program chose
// one before it started.

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void onWatchdog(int)
{
    const char message[] = "test watchdog: the run took too long and was stopped\n";
    ssize_t written = write(STDERR_FILENO, message, sizeof(message) - 1);
    (void)written;
    _exit(3);
}

bool listingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
// GTK, its libraries and the GL driver keep allocations until the process ends, which the leak
// checker would report at the end of every GUI test. GUI tests and the programs they start run
// without it; the display-free tests keep it.
void skipLeakCheckInChildren()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string joined = std::string(options ? options : "") + ":detect_leaks=0";
    setenv("ASAN_OPTIONS", joined.c_str(), 1);
}
#else
void skipLeakCheckInChildren() {}
#endif

} // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // Asked before InitGoogleTest, which takes its own flags out of argv: listing the tests
    // starts no toolkit and needs no display.
    const bool listing = listingOnly(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();

    skipLeakCheckInChildren();
    // GLib reads the folder once, when it is first asked: before the toolkit starts.
    const OrvaneTests::ScratchFolder dataHome("orvane-data-home");
    setenv("XDG_DATA_HOME", dataHome.path().c_str(), 0);

    const char* limit = std::getenv("ORVANE_TEST_WATCHDOG_SECONDS");
    std::signal(SIGALRM, onWatchdog);
    alarm(limit ? static_cast<unsigned>(std::atoi(limit)) : 240u);

    // Under a busy virtual X server the first connection can be refused: try again
    // a few times before giving up.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0)
            sleep(1);
        wxApp::SetInstance(new wxApp);
        started = wxEntryStart(argc, argv);
    }
    if (!started) {
        std::fprintf(stderr, "cannot start the GUI toolkit (is DISPLAY set?)\n");
        return 2;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();

    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
