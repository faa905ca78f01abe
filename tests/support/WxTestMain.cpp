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

} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    testing::InitGoogleTest(&argc, argv);
    if (listingOnly(argc, argv))
        return RUN_ALL_TESTS();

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
