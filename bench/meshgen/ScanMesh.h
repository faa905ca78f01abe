#pragma once

// Deterministic test meshes for the benchmarks, shaped like scanner output: a noisy closed
// surface or the same surface with holes, generated once and cached as raw binary files in
// $ORVANE_BENCH_CACHE (default ~/.cache/orvane-bench).
//
//   const orvane::bench::ScanMesh mesh = orvane::bench::makeScanMesh(5'000'000, false);
//   niTypes::niPolySurface surface = orvane::bench::toSurface(mesh);
//
// The closed mesh is a torus (major radius 100, minor radius about 40 model units) sampled on a
// 2n x n grid in row-major vertex order, with smooth bumps and a small per-vertex jitter along
// the normal; it has 4n^2 triangles, 2n^2 vertices, valence 6 everywhere and consistent
// outward orientation. n is chosen so that the triangle count is as close as possible to the
// one asked for (1M -> 1,000,000; 5M -> 4,999,696; 10M -> 9,998,244 with 4,999,122 vertices).
// The open variant removes the triangles inside 64 round holes (about 6% of the surface) and
// drops the vertices that no remaining triangle uses.

#include "geometry/niPoint3.h"
#include "geometry/niPolySurface.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace orvane::bench {

struct ScanMesh
{
    std::vector<niTypes::niPoint3<float>> vertices;
    std::vector<niTypes::niPoint3<int>> triangles;
};

// The mesh of about triangleCount triangles, read from the cache or generated and cached.
ScanMesh makeScanMesh(std::size_t triangleCount, bool withHoles);

// The same mesh generated in memory, without the cache.
ScanMesh generateScanMesh(std::size_t triangleCount, bool withHoles);

// A surface holding a copy of mesh's vertices and triangles.
niTypes::niPolySurface toSurface(const ScanMesh& mesh);

// The cache folder ($ORVANE_BENCH_CACHE, default ~/.cache/orvane-bench), created when missing.
std::filesystem::path cacheFolder();

} // namespace orvane::bench
