// Speed and memory of the surface's derived data on generated scan meshes. Each figure is set
// beside a reference measured in the same run, as a ratio:
//   - vertex normals against a loop that streams the same vertices and triangles once and
//     writes one normal per vertex (the memory-bound floor);
//   - adjacency and dihedral/angle-deficit curvature at 1M and 5M triangles (linear growth);
//   - the curvature fit against the same fit with a fresh visited set of V bits per vertex.
// Times are CPU time of the benchmark thread, best of a few runs.
// Options: --with-10m also times normals and adjacency once on 10M triangles.

#include "ScanMesh.h"

#include "geometry/niCurvatureFit.h"
#include "geometry/niPolySurface.h"
#include "geometry/niVertexNeighbourhood.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace niTypes;
using orvane::bench::makeScanMesh;
using orvane::bench::toSurface;

namespace {

// CPU time of this thread in seconds: the machine is shared, so wall-clock time would count the
// time other processes hold the cores.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The best of runs timings of body, in CPU seconds.
double bestOf(int runs, const std::function<void()>& body)
{
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const double start = cpuSeconds();
        body();
        best = std::min(best, cpuSeconds() - start);
    }
    return best;
}

// Reads every triangle's three corner positions once and writes one normal per vertex.
void streamingFloor(const std::vector<niPoint3<float>>& vertices, const std::vector<niPoint3<int>>& triangles,
                    std::vector<niPoint3<float>>& out)
{
    niPoint3<float> sum;
    for (const auto& t : triangles)
        sum += vertices[t.x] + vertices[t.y] + vertices[t.z];
    for (std::size_t v = 0; v < vertices.size(); ++v)
        out[v] = vertices[v] + sum;
}

void row(const char* what, double ours, double reference, const char* referenceName)
{
    std::printf("%-46s %10.1f ms %10.1f ms %-26s ratio %6.2f\n", what, ours * 1e3, reference * 1e3,
                referenceName, ours / reference);
}

void benchNormals(std::size_t triangleCount, int runs)
{
    niPolySurface surface = toSurface(makeScanMesh(triangleCount, false));
    std::vector<niPoint3<float>> out(surface.vertices().size());
    surface.update(niSurface::VERTEX_NORMALS);
    double floor = 1e30, ours = 1e30;
    for (int r = 0; r < runs; ++r) {
        floor =
            std::min(floor, bestOf(1, [&] { streamingFloor(surface.vertices(), surface.triangles(), out); }));
        ours = std::min(
            ours, bestOf(1, [&] { surface.update(niSurface::VERTEX_NORMALS, niSurface::VERTEX_NORMALS); }));
    }
    const std::string what = "update(VERTEX_NORMALS) " + std::to_string(triangleCount / 1000000) + "M tri";
    row(what.c_str(), ours, floor, "streaming floor (<= 2.00)");
}

struct Timing
{
    double coldAdjacency, adjacency, curvature;
    std::size_t triangles;
};

Timing adjacencyAndCurvature(std::size_t triangleCount, bool withHoles, int runs)
{
    niPolySurface surface = toSurface(makeScanMesh(triangleCount, withHoles));
    Timing t{};
    t.triangles = surface.triangles().size();
    t.coldAdjacency = bestOf(runs, [&] {
        surface.releaseData(niSurface::ADJACENCY_BITS);
        surface.update(niSurface::ADJACENCY_BITS);
    });
    t.adjacency = bestOf(runs, [&] { surface.update(niSurface::ADJACENCY_BITS, niSurface::ADJACENCY_BITS); });
    surface.update(niSurface::NORMALS_BITS);
    const int curvature = niSurface::MEAN_CURVATURE | niSurface::GAUSS_CURVATURE;
    t.curvature = bestOf(runs, [&] { surface.update(curvature, curvature); });
    return t;
}

void benchAdjacencyAndCurvature(int runs)
{
    for (const bool holes : {false, true}) {
        const Timing small = adjacencyAndCurvature(1000000, holes, runs);
        const Timing large = adjacencyAndCurvature(5000000, holes, runs);
        const char* kind = holes ? "holes " : "closed";
        std::printf("update(0xFE) %s 1M: %6.1f ns/tri   5M: %6.1f ns/tri   5M/1M time ratio %5.2f (<= 5.5)\n",
                    kind, small.adjacency / small.triangles * 1e9, large.adjacency / large.triangles * 1e9,
                    large.adjacency / small.adjacency);
        std::printf(
            "  the same after releaseData (fresh memory) 1M: %6.1f ns/tri   5M: %6.1f ns/tri   ratio %5.2f\n",
            small.coldAdjacency / small.triangles * 1e9, large.coldAdjacency / large.triangles * 1e9,
            large.coldAdjacency / small.coldAdjacency);
        std::printf("mean+Gauss %s   1M: %6.1f ns/tri   5M: %6.1f ns/tri   5M/1M time ratio %5.2f (<= 5.5)\n",
                    kind, small.curvature / small.triangles * 1e9, large.curvature / large.triangles * 1e9,
                    large.curvature / small.curvature);
    }
}

// The breadth-first neighbourhood of centre with a fresh visited set of V bits, as the search
// would run without reusing its marks.
void gatherWithFreshSet(const niPolySurface& surface, int centre, std::vector<int>& out)
{
    const auto& offsets = surface.vertexNeighbourOffsets();
    const auto& list = surface.vertexNeighbours();
    std::vector<bool> visited(surface.vertices().size());
    out.assign(1, centre);
    visited[centre] = true;
    std::size_t start = 0;
    for (int e = 0; e < surface.fitRings() - 1; ++e) {
        const std::size_t end = out.size();
        for (std::size_t i = start; i < end; ++i)
            for (int k = offsets[out[i]]; k < offsets[out[i] + 1]; ++k)
                if (!visited[list[k]]) {
                    visited[list[k]] = true;
                    out.push_back(list[k]);
                }
        start = end;
    }
}

// The Gaussian curvature of the first centres vertices by the fit with fresh visited sets.
std::vector<float> fitWithFreshSets(const niPolySurface& surface, std::size_t centres)
{
    std::vector<float> gauss(centres);
    std::vector<int> gathered;
    for (std::size_t g = 0; g < centres; ++g) {
        gatherWithFreshSet(surface, static_cast<int>(g), gathered);
        niCurvatureFit fit;
        if (fitCurvature(surface.vertices(), gathered, surface.vertexNormals()[g], surface.fitRadius(), fit))
            gauss[g] = fit.gauss;
    }
    return gauss;
}

// A surface of about vertexCount vertices with neighbours and normals built, ready for the fit.
niPolySurface fitSurface(std::size_t vertexCount)
{
    niPolySurface surface = toSurface(makeScanMesh(2 * vertexCount, false));
    surface.update(niSurface::VERTEX_NEIGHBOURS | niSurface::VERTEX_NORMALS);
    return surface;
}

void benchCurvatureFit()
{
    const niPolySurface surface = fitSurface(100000);
    const std::size_t vertexCount = surface.vertices().size();
    niPolySurface fitted = surface;
    const double ours = bestOf(1, [&] { fitted.update(niSurface::CURVATURE_FIT); });
    std::vector<float> fresh;
    const double freshTime = bestOf(1, [&] { fresh = fitWithFreshSets(surface, vertexCount); });
    const bool same = fresh == fitted.vertexGaussCurvature();
    const std::string what = "curvature fit " + std::to_string(vertexCount / 1000) + "k vertices";
    row(what.c_str(), ours, freshTime, same ? "fresh V-bit sets (same K)" : "fresh V-bit sets (DIFFERS)");

    niVertexNeighbourhood neighbourhood(surface.vertexNeighbourOffsets(), surface.vertexNeighbours());
    std::vector<int> gathered;
    const double search = bestOf(3, [&] {
        for (std::size_t g = 0; g < vertexCount; ++g)
            neighbourhood.gather(static_cast<int>(g), surface.fitRings() - 1, gathered);
    });
    const double freshSearch = bestOf(3, [&] {
        for (std::size_t g = 0; g < vertexCount; ++g)
            gatherWithFreshSet(surface, static_cast<int>(g), gathered);
    });
    row("  neighbourhood search alone", search, freshSearch, "fresh V-bit sets");

    // At 1M vertices the fresh sets are timed on a sample of centres and scaled up.
    const niPolySurface large = fitSurface(1000000);
    niPolySurface largeFitted = large;
    const double big = bestOf(1, [&] { largeFitted.update(niSurface::CURVATURE_FIT); });
    const std::size_t sample = 20000;
    const double sampled = bestOf(1, [&] { fitWithFreshSets(large, sample); });
    const std::string bigWhat = "curvature fit " + std::to_string(large.vertices().size()) + " vertices";
    row(bigWhat.c_str(), big, sampled * large.vertices().size() / sample, "fresh sets (20k sampled)");
}

template <typename T> double perTriangle(const std::vector<T>& v, std::size_t triangles)
{
    return double(v.capacity() * sizeof(T)) / triangles;
}

void benchMemory()
{
    niPolySurface surface = toSurface(makeScanMesh(1000000, false));
    surface.update(0x1C7E3E | niSurface::VERTEX_NORMALS);
    const std::size_t f = surface.triangles().size();
    std::printf("bytes per triangle (1M closed, %zu vertices):\n", surface.vertices().size());
    const auto line = [](const char* name, double bytes) { std::printf("  %-34s %6.2f\n", name, bytes); };
    line("vertices (base)", perTriangle(surface.vertices(), f));
    line("triangles (base)", perTriangle(surface.triangles(), f));
    line("vertex triangles (offsets + list)",
         perTriangle(surface.vertexTriangleOffsets(), f) + perTriangle(surface.vertexTriangles(), f));
    line("vertex neighbours (offsets + list)",
         perTriangle(surface.vertexNeighbourOffsets(), f) + perTriangle(surface.vertexNeighbours(), f));
    line("triangle neighbours", perTriangle(surface.triangleNeighbours(), f));
    line("boundary vertices (bits)", perTriangle(surface.boundaryVertices().words(), f));
    line("boundary triangles (bits)", perTriangle(surface.boundaryTriangles().words(), f));
    line("vertex normals", perTriangle(surface.vertexNormals(), f));
    line("triangle normals", perTriangle(surface.triangleNormals(), f));
    line("triangle areas", perTriangle(surface.triangleAreas(), f));
    line("triangle centres", perTriangle(surface.triangleCentres(), f));
    line("corner angles", perTriangle(surface.cornerAngles(), f));
    line("edge lengths", perTriangle(surface.edgeLengths(), f));
    line("mean curvature", perTriangle(surface.meanCurvature(), f));
    line("Gaussian curvature (vertex + triangle)",
         perTriangle(surface.vertexGaussCurvature(), f) + perTriangle(surface.gaussCurvature(), f));
    line("principal curvatures (two arrays)", perTriangle(surface.firstPrincipalCurvature(), f) +
                                                  perTriangle(surface.secondPrincipalCurvature(), f));
}

void benchLarge()
{
    niPolySurface surface = toSurface(makeScanMesh(10000000, false));
    const double normals = bestOf(1, [&] { surface.update(niSurface::VERTEX_NORMALS); });
    const double adjacency = bestOf(1, [&] { surface.update(niSurface::ADJACENCY_BITS); });
    std::printf("10M triangles, once: update(VERTEX_NORMALS) %.1f ms, update(0xFE) %.1f ms (%.1f ns/tri)\n",
                normals * 1e3, adjacency * 1e3, adjacency / surface.triangles().size() * 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    const bool withLarge = argc > 1 && std::strcmp(argv[1], "--with-10m") == 0;
    std::printf("%-46s %13s %13s\n", "", "ours", "reference");
    benchNormals(5000000, 5);
    benchAdjacencyAndCurvature(3);
    benchCurvatureFit();
    benchMemory();
    if (withLarge)
        benchLarge();
    return 0;
}
