// Speed of the point octree over the vertices of a generated scan mesh of about 5M vertices
// (10M triangles; cached in $ORVANE_BENCH_CACHE). Each figure is set beside a reference
// measured in the same run, as a ratio:
//   - building the octree against one pass that bins the same points into a flat grid of the
//     same resolution with a counting sort;
//   - a sphere query returning about 1,000 points against a linear scan of all the points,
//     checked to give the same points.

#include "ScanMesh.h"

#include "tools/PointOctree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

using niControls::PointOctree;
using Point = PointOctree::Point;

namespace {

using Clock = std::chrono::steady_clock;

// The median of runs timings of body, in seconds.
double medianOf(int runs, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        body();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, double ours, double reference, const char* referenceName, const char* goal)
{
    std::printf("%-40s %9.3f ms %9.3f ms %-26s ratio %8.4f (%s)\n", what, ours * 1e3, reference * 1e3,
                referenceName, ours / reference, goal);
}

// The reference build: bounding box, then each point's cell in a flat grid of resolution^3
// cells, counted, prefix-summed and scattered so that each cell's indices lie together.
struct FlatGrid
{
    std::vector<int> cellStart;
    std::vector<int> indices;
};

FlatGrid binByCountingSort(const std::vector<Point>& points, int resolution)
{
    const niTypes::niBox3f box = niTypes::boundingBox(points).value_or(niTypes::niBox3f{});
    const niTypes::niPoint3<float> size = box.max - box.min;
    const float extent = std::max(size.x, std::max(size.y, size.z)) + 1.0f;
    const double scale = resolution / static_cast<double>(extent);
    std::vector<int> cellOf(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point d = points[i] - box.min;
        const int x = static_cast<int>(d.x * scale);
        const int y = static_cast<int>(d.y * scale);
        const int z = static_cast<int>(d.z * scale);
        cellOf[i] = (z * resolution + y) * resolution + x;
    }
    FlatGrid grid;
    grid.cellStart.assign(static_cast<std::size_t>(resolution) * resolution * resolution + 1, 0);
    for (const int cell : cellOf)
        ++grid.cellStart[static_cast<std::size_t>(cell) + 1];
    for (std::size_t c = 1; c < grid.cellStart.size(); ++c)
        grid.cellStart[c] += grid.cellStart[c - 1];
    std::vector<int> next(grid.cellStart.begin(), grid.cellStart.end() - 1);
    grid.indices.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        grid.indices[static_cast<std::size_t>(next[static_cast<std::size_t>(cellOf[i])]++)] =
            static_cast<int>(i);
    return grid;
}

std::vector<int> linearScan(const std::vector<Point>& points, const Point& p, float r)
{
    std::vector<int> found;
    const float r2 = r * r;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point d = points[i] - p;
        if (d.x * d.x + d.y * d.y + d.z * d.z < r2)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

} // namespace

int main()
{
    const orvane::bench::ScanMesh mesh = orvane::bench::makeScanMesh(10'000'000, false);
    const std::vector<Point>& points = mesh.vertices;
    std::printf("%zu points\n", points.size());

    // A radius that holds about 1,000 vertices of the scan surface, and cells of that size.
    constexpr float kRadius = 3.2f;
    PointOctree octree;
    const double build = medianOf(3, [&] { octree.build(points, kRadius); });
    const int resolution = octree.grid().resolution();
    FlatGrid flat;
    const double binning = medianOf(3, [&] { flat = binByCountingSort(points, resolution); });
    std::printf("grid %d cells per axis, cell %.3f, %zu cells filled\n", resolution, octree.cellSize(),
                octree.grid().payloads().size() - 1);
    report("octree build", build, binning, "counting-sort binning", "goal <= 3");

    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    std::vector<Point> centres;
    for (int i = 0; i < 40; ++i)
        centres.push_back(points[pick(random)]);

    std::vector<int> found;
    std::size_t foundTotal = 0;
    for (const Point& p : centres) {
        octree.pointsInSphere(p, kRadius, found);
        std::vector<int> sorted = found;
        std::sort(sorted.begin(), sorted.end());
        if (sorted != linearScan(points, p, kRadius)) {
            std::printf("octree query differs from the linear scan\n");
            return EXIT_FAILURE;
        }
        foundTotal += found.size();
    }
    std::printf("mean points per query %.0f\n", static_cast<double>(foundTotal) / centres.size());

    const double query = medianOf(5, [&] {
        for (const Point& p : centres)
            octree.pointsInSphere(p, kRadius, found);
    });
    const double scan = medianOf(3, [&] {
        for (const Point& p : centres)
            found = linearScan(points, p, kRadius);
    });
    report("octree sphere query (per query)", query / centres.size(), scan / centres.size(), "linear scan",
           "goal <= 0.01");
    return EXIT_SUCCESS;
}
