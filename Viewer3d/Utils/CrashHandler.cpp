#include "Viewer3d/Utils/CrashHandler.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace Zantor::Viewer3d::Utils {

namespace {

const char* const reportArgument = "--quillet-report";
const int handledSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Enough for the unwinder and the fork even when the thread's own stack is used up.
const size_t alternateStackBytes = 256 * 1024;
const int maxFrames = 128;
// The report run cannot wait on a lock of this process; a run that takes longer than this
// is left to finish on its own.
const int reportWaitSteps = 1200;
const long reportWaitStepNs = 50 * 1000 * 1000;

// Everything the signal handler uses, made before any fault.
struct Prepared
{
    char program[4096] = {};
    char processId[24] = {};
    char signal[12] = {};
    char stackFd[12] = {};
    char infoFd[12] = {};
    std::string productTitle;
    std::string languageNumber;
    char* argv[9] = {};
    int stackDescriptor = -1;
    int infoDescriptor = -1;
    wxString title;
    ReportLocale locale;
    SystemFacts facts;
};

Prepared prepared;
volatile sig_atomic_t handling = 0;

// Decimal text of value into text (at least 12 bytes), safe in a signal handler.
void formatNumber(char* text, long value)
{
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long rest =
        negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    int at = 0;
    if (negative)
        text[at++] = '-';
    while (count > 0)
        text[at++] = digits[--count];
    text[at] = '\0';
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

bool writeInfo(const std::optional<Platform::GLDriverStrings>& gl)
{
    SystemFacts facts = prepared.facts;
    if (gl)
        addGLDriver(facts.videoControllers, *gl);
    const std::string info = DebugReport::infoText(prepared.title, prepared.locale, facts, gl);
    return ftruncate(prepared.infoDescriptor, 0) == 0 && writeAll(prepared.infoDescriptor, info);
}

// Runs the program in its report mode and waits, for a while, until it has written the
// archive. Only calls that are safe in a signal handler.
void runReport()
{
    const pid_t child = _Fork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        fcntl(prepared.stackDescriptor, F_SETFD, 0);
        fcntl(prepared.infoDescriptor, F_SETFD, 0);
        execve(prepared.program, prepared.argv, environ);
        _exit(127);
    }
    if (child < 0)
        return;
    const timespec step{0, reportWaitStepNs};
    for (int i = 0; i < reportWaitSteps; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) != 0)
            return;
        nanosleep(&step, nullptr);
    }
}

// Ends the process with signal, as it would have ended without a handler.
void endWith(int signal)
{
    struct sigaction standard
    {
    };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void onFatalSignal(int signal, siginfo_t*, void*)
{
    // A second thread that faults meanwhile waits for the first report to end the process.
    if (__atomic_exchange_n(&handling, 1, __ATOMIC_SEQ_CST) != 0) {
        const timespec step{1, 0};
        for (;;)
            nanosleep(&step, nullptr);
    }
    void* frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    backtrace_symbols_fd(frames, count, prepared.stackDescriptor);
    formatNumber(prepared.signal, signal);
    runReport();
    endWith(signal);
}

bool installAlternateStack()
{
    void* memory =
        mmap(nullptr, alternateStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = alternateStackBytes;
    return sigaltstack(&stack, nullptr) == 0;
}

bool prepareCommandLine()
{
    const ssize_t length = readlink("/proc/self/exe", prepared.program, sizeof prepared.program - 1);
    if (length <= 0)
        return false;
    prepared.program[length] = '\0';
    formatNumber(prepared.processId, getpid());
    formatNumber(prepared.stackFd, prepared.stackDescriptor);
    formatNumber(prepared.infoFd, prepared.infoDescriptor);
    char** argv = prepared.argv;
    argv[0] = prepared.program;
    argv[1] = const_cast<char*>(reportArgument);
    argv[2] = prepared.processId;
    argv[3] = prepared.signal;
    argv[4] = prepared.stackFd;
    argv[5] = prepared.infoFd;
    argv[6] = prepared.productTitle.data();
    argv[7] = prepared.languageNumber.data();
    argv[8] = nullptr;
    return true;
}

} // namespace

bool CrashHandler::install(const wxString& productTitle, const ReportLocale& locale)
{
    prepared.title = productTitle;
    prepared.locale = locale;
    prepared.productTitle = std::string(productTitle.utf8_str());
    prepared.languageNumber = std::string(locale.languageNumber.utf8_str());
    prepared.facts = collectSystemFacts(std::nullopt);
    prepared.stackDescriptor = memfd_create("quillet-stack", MFD_CLOEXEC);
    prepared.infoDescriptor = memfd_create("quillet-info", MFD_CLOEXEC);
    if (prepared.stackDescriptor < 0 || prepared.infoDescriptor < 0 || !writeInfo(std::nullopt) ||
        !prepareCommandLine())
        return false;
    // The first stack walk loads the unwinder, which must not happen inside the handler.
    void* frame[1];
    backtrace(frame, 1);
    installAlternateStack();

    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : handledSignals)
        sigaction(signal, &action, nullptr);
    return true;
}

void CrashHandler::noteGLDriver(const Platform::GLDriverStrings& gl)
{
    if (prepared.infoDescriptor >= 0)
        writeInfo(gl);
}

std::optional<CrashRecord> CrashHandler::reportRequest(int argc, const wxChar* const* argv)
{
    if (argc != 8 || wxString(argv[1]) != reportArgument)
        return std::nullopt;
    CrashRecord record;
    long number = 0;
    if (!wxString(argv[2]).ToLong(&record.processId) || !wxString(argv[3]).ToLong(&number))
        return std::nullopt;
    record.signal = static_cast<int>(number);
    if (!wxString(argv[4]).ToLong(&number))
        return std::nullopt;
    record.stackFd = static_cast<int>(number);
    if (!wxString(argv[5]).ToLong(&number))
        return std::nullopt;
    record.infoFd = static_cast<int>(number);
    record.productTitle = argv[6];
    record.languageNumber = argv[7];
    return record;
}

} // namespace Zantor::Viewer3d::Utils
