#include "ProgramStart.h"

#include "ViewBench.h"

#include "Viewer3d/MainFrame.h"
#include "Viewer3d/MyApp.h"
#include "view/niRenderWindow.h"
#include "view/niRendererCollection.h"

#include <wx/timer.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

extern char** environ;

namespace orvane::bench {

namespace {

const char* const kChildOption = "--start-child";
constexpr int kPollMs = 1;
constexpr int kGiveUpMs = 600000;

// The viewer's own start-up, then a watch on the view: the first picture is the first scene or
// simplified preview drawn after the start-up has returned with the surfaces in the view, or the
// empty scene the start-up drew itself.
class StartApp : public Zantor::Viewer3d::MyApp
{
  public:
    bool OnInit() override
    {
        if (!MyApp::OnInit())
            return false;
        niControls::niRenderWindow& view = mainFrame()->view();
        niControls::niRendererCollection::RendererList surfaces;
        view.getRendererCollection().getSurfaceRenderers(surfaces,
                                                         niControls::niRendererCollection::FILTER_RENDERABLE);
        if (!surfaces.empty())
            view.getRenderContext().sceneComplete = false;
        m_watch = std::make_unique<wxTimer>();
        m_watch->Bind(wxEVT_TIMER, [&view](wxTimerEvent&) {
            if (!view.isPreviewShown() && !view.getRenderContext().sceneComplete)
                return;
            std::printf("picture\n");
            std::fflush(stdout);
            // What happens after the picture is not measured.
            std::_Exit(0);
        });
        m_watch->Start(kPollMs);
        return true;
    }

  private:
    std::unique_ptr<wxTimer> m_watch;
};

std::filesystem::path programFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The environment with the desktop folders pointed at a scratch home.
std::vector<std::string> childEnvironment(const std::filesystem::path& home)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("HOME=", 0) != 0 && text.rfind("XDG_", 0) != 0)
            result.push_back(text);
    }
    result.push_back("HOME=" + home.string());
    result.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    result.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    result.push_back("XDG_STATE_HOME=" + (home / ".local/state").string());
    result.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    // Mesa's compiled programs are kept as the user's would be.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"))
        result.push_back(std::string("XDG_CACHE_HOME=") + cache);
    else if (const char* own = std::getenv("HOME"))
        result.push_back(std::string("XDG_CACHE_HOME=") + own + "/.cache");
    return result;
}

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Runs arguments with the environment and returns the ms from the start until the process
// writes a line on its standard output (when untilLine) or ends; a negative value when it fails.
double timeProcess(std::vector<std::string> arguments, std::vector<std::string> environment, bool untilLine)
{
    int out[2];
    if (pipe(out) != 0)
        return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    const auto start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1.0;
    }
    double ms = -1.0;
    std::string seen;
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        if (poll(&ready, 1, kGiveUpMs) <= 0)
            break;
        char buffer[256];
        const ssize_t count = read(out[0], buffer, sizeof buffer);
        if (count <= 0) {
            if (!untilLine)
                ms = msSince(start);
            break;
        }
        seen.append(buffer, std::size_t(count));
        if (untilLine && seen.find('\n') != std::string::npos) {
            ms = msSince(start);
            break;
        }
    }
    close(out[0]);
    if (untilLine)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!untilLine && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return -1.0;
    return ms;
}

} // namespace

ProgramStartTimes measureProgramStart(const std::string& file, int rounds)
{
    const std::filesystem::path folder = programFolder();
    const std::string self = (folder / "bench_huge_surface").string();
    const std::string converter = (folder.parent_path() / "bin" / "orvane-convert").string();
    char scratchName[] = "/tmp/orvane-start-XXXXXX";
    const char* scratch = mkdtemp(scratchName);
    if (!scratch)
        return {};
    const std::filesystem::path home = std::filesystem::path(scratch);
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    const std::vector<std::string> environment = childEnvironment(home);

    std::vector<double> empty, load, withFile;
    // A first start of each fills the system's file cache, as a user's earlier work would.
    timeProcess({self, kChildOption}, environment, true);
    timeProcess({converter, file}, environment, false);
    for (int round = 0; round < rounds; ++round) {
        empty.push_back(timeProcess({self, kChildOption}, environment, true));
        load.push_back(timeProcess({converter, file}, environment, false));
        withFile.push_back(timeProcess({self, kChildOption, file}, environment, true));
    }
    std::filesystem::remove_all(home);
    return {median(empty), median(load), median(withFile)};
}

bool runStartChild(int argc, char** argv, int& code)
{
    if (argc < 2 || std::strcmp(argv[1], kChildOption) != 0)
        return false;
    wxApp::SetInstance(new StartApp);
    code = wxEntry(argc, argv);
    return true;
}

} // namespace orvane::bench
