#pragma once

// A desktop of the test's own, an X server with a window manager (openbox), on which the real
// program runs as on a user's, and pictures of its windows.

#include "tests/Viewer3d/RunningProgram.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/support/Polling.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvaneTests {

// An X server on a free display with openbox managing it; DISPLAY names it while the desktop
// lives, so the programs and tools started meanwhile use it.
class ManagedDesktop
{
  public:
    explicit ManagedDesktop(const std::filesystem::path& folder)
    {
        const std::filesystem::path number = folder / "display";
        server = std::make_unique<Program>(
            "/bin/sh",
            std::vector<std::string>{"-c", "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>'" +
                                               number.string() + "' 2>/dev/null"});
        std::string text;
        const bool numbered = pollUntil(
            [&] {
                text = ConfigSandbox::readFile(number);
                return text.find('\n') != std::string::npos;
            },
            std::chrono::seconds(10));
        if (!numbered)
            return;
        if (const char* old = std::getenv("DISPLAY"))
            previousDisplay = old;
        displaySet = true;
        setenv("DISPLAY", (":" + text.substr(0, text.find('\n'))).c_str(), 1);
        manager = std::make_unique<Program>("openbox", std::vector<std::string>{});
        // The window manager announces its desktops once it manages the screen.
        managed = pollUntil(
            [] { return std::atoi(commandOutput("xdotool get_num_desktops 2>/dev/null").c_str()) > 0; },
            std::chrono::seconds(10));
    }

    ~ManagedDesktop()
    {
        if (manager)
            manager->stop(SIGTERM);
        server->stop(SIGTERM);
        if (!displaySet)
            return;
        if (previousDisplay)
            setenv("DISPLAY", previousDisplay->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    ManagedDesktop(const ManagedDesktop&) = delete;
    ManagedDesktop& operator=(const ManagedDesktop&) = delete;

    bool isManaged() const { return managed; }

  private:
    std::unique_ptr<Program> server;
    std::unique_ptr<Program> manager;
    std::optional<std::string> previousDisplay;
    bool displaySet = false;
    bool managed = false;
};

// What a window shows, three bytes a pixel.
struct WindowPicture
{
    int width = 0;
    int height = 0;
    std::string rgb;

    const unsigned char* at(int x, int y) const
    {
        return reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (std::size_t(y) * width + x);
    }
};

// A picture of what a window shows; empty when it cannot be taken.
inline WindowPicture windowPicture(const std::string& window, const std::filesystem::path& folder)
{
    WindowPicture shot;
    const std::string geometry = commandOutput("xdotool getwindowgeometry " + window);
    const std::size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos ||
        std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &shot.width, &shot.height) != 2)
        return {};
    const std::filesystem::path file = folder / "window.rgb";
    std::system(("import -window " + window + " -depth 8 rgb:'" + file.string() + "' 2>/dev/null").c_str());
    shot.rgb = ConfigSandbox::readFile(file);
    if (shot.rgb.size() != std::size_t(3) * shot.width * shot.height)
        return {};
    return shot;
}

// The share of a picture in warm colours: a first surface is yellow, while the view's background,
// grid and frame are grey; 0 for no picture.
inline double warmShare(const WindowPicture& shot)
{
    if (shot.rgb.empty())
        return 0;
    std::size_t warm = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned char* p = shot.at(x, y);
            warm += p[0] > p[2] + 60 && p[1] > 60 ? 1 : 0;
        }
    }
    return double(warm) / (double(shot.width) * shot.height);
}

} // namespace OrvaneTests
