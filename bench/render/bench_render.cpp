// Pictures without a display against loading the same file, whole processes, as ratios
// (ours / reference; the reference is `orvane-convert INPUT`, which loads the file and prints
// its summary):
//   - orvane-render of the bundled sample at 1024 x 768;
//   - orvane-thumbnailer -s 256 of the generated scan mesh (by default about 10M triangles)
//     written once as binary PLY into $ORVANE_BENCH_CACHE/render;
//   - bench_gl_floor at each picture's drawn size: a process that only makes the software GL
//     context, draws one triangle and reads it back. It is the least either program can cost;
//     its ratio is how close to its goal a program can get at all (for the thumbnail, whose
//     context is made while the file is read, the floor is its ratio when cores are busy, and
//     the larger of it and 1 when a core is free for the context).
// The two sides run in turn, and the median of each is compared, so that the load of a shared
// machine falls on both alike. Options: --mesh N (triangles), --runs N. Runs without a display.

#include "ScanMesh.h"

#include "formats/niPlyFile.h"
#include "geometry/niPolySurface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double secondsOf(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void compare(const char* what, const std::string& ours, const std::string& reference, int runs)
{
    std::vector<double> oursTimes;
    std::vector<double> referenceTimes;
    secondsOf(ours);
    secondsOf(reference);
    for (int r = 0; r < runs; ++r) {
        oursTimes.push_back(secondsOf(ours));
        referenceTimes.push_back(secondsOf(reference));
    }
    const double a = median(oursTimes);
    const double b = median(referenceTimes);
    std::printf("%-40s %9.1f ms   load %9.1f ms   ratio %5.2f\n", what, a * 1e3, b * 1e3, a / b);
    std::fflush(stdout);
}

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t triangles = 10'000'000;
    int runs = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mesh") == 0 && i + 1 < argc)
            triangles = std::size_t(std::stoull(argv[++i]));
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const fs::path folder = orvane::bench::cacheFolder() / "render";
    fs::create_directories(folder);
    const std::string render = quoted(ORVANE_RENDER_PROGRAM);
    const std::string thumbnailer = quoted(ORVANE_THUMBNAILER_PROGRAM);
    const std::string convert = quoted(ORVANE_CONVERT_PROGRAM);
    const std::string floor = quoted(ORVANE_GL_FLOOR_PROGRAM);
    const std::string quiet = " > /dev/null";

    const std::string sample = quoted(ORVANE_SAMPLE_SURFACE);
    const std::string picture = quoted((folder / "sample.png").string());
    compare("render sample 1024x768", render + " " + sample + " " + picture + " --size 1024x768" + quiet,
            convert + " " + sample + quiet, runs);
    compare("  GL floor 1024x768", floor + " 1024 768", convert + " " + sample + quiet, runs);

    const fs::path mesh = folder / ("scan_" + std::to_string(triangles) + ".ply");
    if (!fs::exists(mesh)) {
        const niTypes::niPolySurface surface =
            orvane::bench::toSurface(orvane::bench::makeScanMesh(triangles, false));
        niTypes::savePLY(surface, mesh.string(), false, false, true);
    }
    const std::string thumbnail = quoted((folder / "thumbnail.png").string());
    compare(("thumbnail 256 of " + std::to_string(triangles) + " triangles").c_str(),
            thumbnailer + " -s 256 " + quoted(mesh.string()) + " " + thumbnail + quiet,
            convert + " " + quoted(mesh.string()) + quiet, runs);
    // Thumbnails are drawn at twice their size and averaged down.
    compare("  GL floor 512x512", floor + " 512 512", convert + " " + quoted(mesh.string()) + quiet, runs);
    return 0;
}
