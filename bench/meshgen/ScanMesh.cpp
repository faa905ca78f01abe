/*
 * Builds a noisy torus mesh shaped like scanner output and caches it as a raw binary file.
 * makeScanMesh tries readCache on a file named by triangle count and variant, and only on a miss
 * runs generateScanMesh and then writeCache. Both cache functions share one layout: the kMagic
 * tag, a vertex count and a triangle count, then the raw vertex and triangle arrays. jitter
 * supplies every pseudo-random value, so the same arguments reproduce the same mesh.
 */
#include "ScanMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace orvane::bench {

namespace {

using niTypes::niPoint3;

constexpr double kPi = 3.141592653589793;
constexpr double kMajorRadius = 100.0;
constexpr double kMinorRadius = 40.0;
constexpr int kHoleCount = 64;
// Checked by readCache and written first by writeCache; a file starting with anything else counts
// as a cache miss.
constexpr char kMagic[8] = {'O', 'R', 'V', 'M', 'E', 'S', 'H', '1'};

// A reproducible pseudo-random value in [-0.5, 0.5) for a grid position.
double jitter(std::uint64_t i, std::uint64_t j)
{
    std::uint64_t h = i * 0x9E3779B97F4A7C15ull ^ (j + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    // h >> 11 keeps the top 53 bits, which the divisor maps into [0, 1); subtracting 0.5 centres
    // the result.
    return static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5;
}

// The grid position (column u around the ring, row v around the tube) of a hole centre, and its radius in
// cells.
struct Hole
{
    double u, v, radius;
};

std::vector<Hole> holesFor(int columns, int rows)
{
    std::vector<Hole> holes;
    // Second arguments 1, 2 and 3 give each hole independent values: centres in [0, columns) x [0,
    // rows), radii in [0.02, 0.03) * rows cells, about 32 to 47 cells for 1581 rows.
    for (int k = 0; k < kHoleCount; ++k)
        holes.push_back({(jitter(k, 1) + 0.5) * columns, (jitter(k, 2) + 0.5) * rows,
                         rows * (0.025 + 0.01 * jitter(k, 3))});
    return holes;
}

bool insideHole(const std::vector<Hole>& holes, double u, double v, int columns, int rows)
{
    for (const Hole& h : holes) {
        double du = std::fabs(u - h.u), dv = std::fabs(v - h.v);
        // The grid wraps in both directions, so distances are taken the short way round; a hole
        // near column 0 also removes cells near the last column.
        du = std::min(du, columns - du);
        dv = std::min(dv, rows - dv);
        if (du * du + dv * dv < h.radius * h.radius)
            return true;
    }
    return false;
}

// Keeps only the vertices that some triangle uses, in their order, and renumbers the triangles.
void dropUnusedVertices(ScanMesh& mesh)
{
    // -1 marks unused; used vertices are first marked 0 and then given their new index, and since
    // next never exceeds v the copy can be done in place.
    std::vector<int> newIndex(mesh.vertices.size(), -1);
    for (const auto& t : mesh.triangles)
        newIndex[t.x] = newIndex[t.y] = newIndex[t.z] = 0;
    int next = 0;
    for (std::size_t v = 0; v < newIndex.size(); ++v)
        if (newIndex[v] == 0) {
            mesh.vertices[next] = mesh.vertices[v];
            newIndex[v] = next++;
        }
    mesh.vertices.resize(next);
    for (auto& t : mesh.triangles)
        t = {newIndex[t.x], newIndex[t.y], newIndex[t.z]};
}

std::filesystem::path cacheFile(std::size_t triangleCount, bool withHoles)
{
    return cacheFolder() /
           ("scan_" + std::to_string(triangleCount) + (withHoles ? "_holes" : "_closed") + "_v1.bin");
}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readCache(const std::filesystem::path& path, ScanMesh& mesh)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    char magic[8];
    std::uint64_t counts[2];
    if (std::fread(magic, 1, 8, file.get()) != 8 || std::memcmp(magic, kMagic, 8) != 0 ||
        std::fread(counts, sizeof counts, 1, file.get()) != 1)
        return false;
    mesh.vertices.resize(counts[0]);
    mesh.triangles.resize(counts[1]);
    return std::fread(mesh.vertices.data(), sizeof(mesh.vertices[0]), counts[0], file.get()) == counts[0] &&
           std::fread(mesh.triangles.data(), sizeof(mesh.triangles[0]), counts[1], file.get()) == counts[1];
}

// Writes to a temporary name first, so that a cut-off run never leaves a truncated cache file.
void writeCache(const std::filesystem::path& path, const ScanMesh& mesh)
{
    const std::filesystem::path partial = path.string() + ".partial";
    {
        File file(std::fopen(partial.c_str(), "wb"));
        if (!file)
            return;
        const std::uint64_t counts[2] = {mesh.vertices.size(), mesh.triangles.size()};
        const bool written =
            std::fwrite(kMagic, 1, 8, file.get()) == 8 &&
            std::fwrite(counts, sizeof counts, 1, file.get()) == 1 &&
            std::fwrite(mesh.vertices.data(), sizeof(mesh.vertices[0]), counts[0], file.get()) == counts[0] &&
            std::fwrite(mesh.triangles.data(), sizeof(mesh.triangles[0]), counts[1], file.get()) == counts[1];
        // Returning here leaves only the .partial file, so the next run generates the mesh again.
        if (!written)
            return;
    }
    std::error_code error;
    // The file was closed with the scope above before this rename; rename errors stay in error and
    // never stop the benchmark.
    std::filesystem::rename(partial, path, error);
}

} // namespace

std::filesystem::path cacheFolder()
{
    const char* configured = std::getenv("ORVANE_BENCH_CACHE");
    const char* home = std::getenv("HOME");
    // An empty ORVANE_BENCH_CACHE counts as unset; without HOME the folder goes under /tmp.
    std::filesystem::path folder =
        configured && *configured ? std::filesystem::path(configured)
                                  : std::filesystem::path(home ? home : "/tmp") / ".cache" / "orvane-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

ScanMesh generateScanMesh(std::size_t triangleCount, bool withHoles)
{
    // The grid makes 2 * rows * columns = 4 * rows^2 triangles, so 10,000,000 gives rows 1581 and
    // 9,998,244 triangles; tiny counts are raised to 3 rows, 36 triangles.
    const int rows = std::max(3, static_cast<int>(std::lround(std::sqrt(triangleCount / 4.0))));
    const int columns = 2 * rows;
    ScanMesh mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(rows) * columns);
    for (int i = 0; i < columns; ++i) {
        const double u = 2 * kPi * i / columns;
        for (int j = 0; j < rows; ++j) {
            const double v = 2 * kPi * j / rows;
            const double bumps = 3.0 * std::sin(5 * u) * std::sin(3 * v) + 1.5 * std::sin(17 * u + 2 * v);
            // bumps add at most 4.5 units to the tube radius and jitter at most 0.01.
            const double r = kMinorRadius + bumps + 0.02 * jitter(i, j);
            const double ring = kMajorRadius + r * std::cos(v);
            mesh.vertices.push_back({static_cast<float>(ring * std::cos(u)),
                                     static_cast<float>(ring * std::sin(u)),
                                     static_cast<float>(r * std::sin(v))});
        }
    }
    const std::vector<Hole> holes = withHoles ? holesFor(columns, rows) : std::vector<Hole>();
    mesh.triangles.reserve(2 * mesh.vertices.size());
    // The modulo closes the torus: index(columns, j) is index(0, j), so the last column and row
    // connect back to the first vertices.
    const auto index = [rows, columns](int i, int j) { return (i % columns) * rows + (j % rows); };
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            // A cell is dropped when its centre lies inside a hole, removing both of its
            // triangles.
            if (withHoles && insideHole(holes, i + 0.5, j + 0.5, columns, rows))
                continue;
            const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            mesh.triangles.push_back({a, b, c});
            mesh.triangles.push_back({a, c, d});
        }
    if (withHoles)
        dropUnusedVertices(mesh);
    return mesh;
}

ScanMesh makeScanMesh(std::size_t triangleCount, bool withHoles)
{
    const std::filesystem::path path = cacheFile(triangleCount, withHoles);
    ScanMesh mesh;
    // A failed or short read may leave mesh partly filled, but the generated mesh replaces it
    // entirely.
    if (readCache(path, mesh))
        return mesh;
    mesh = generateScanMesh(triangleCount, withHoles);
    writeCache(path, mesh);
    return mesh;
}

niTypes::niPolySurface toSurface(const ScanMesh& mesh)
{
    niTypes::niPolySurface surface;
    surface.vertices() = mesh.vertices;
    surface.triangles() = mesh.triangles;
    return surface;
}

} // namespace orvane::bench
