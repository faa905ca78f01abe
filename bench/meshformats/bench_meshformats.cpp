// Speed of the STL, OBJ and VRML readers on the generated scan mesh (by default about 10M
// triangles and 5M vertices), each figure beside a reference measured in the same run, as a
// ratio (ours / reference; below 1 is faster):
//   - binary STL, welded: against reading the file's bytes into fresh memory, against assimp's
//     STL import without post-processing (which does not weld), and, on a smaller mesh
//     (--join-mesh, default 1M triangles), against assimp with JoinIdenticalVertices;
//   - ASCII STL (--ascii-mesh, default 2M triangles, as the file is large): against reading
//     its bytes;
//   - OBJ with per-vertex texture coordinates: against fast_obj (when ../shared/peers has it),
//     tinyobjloader and assimp;
//   - ASCII STL and OBJ on all cores against the same load on one thread;
//   - VRML of the same surface: against our own OBJ load.
// The files are written once by our writers into $ORVANE_BENCH_CACHE/meshformats.
// Options: --mesh N, --ascii-mesh N, --join-mesh N, --no-peers.

#include "ScanMesh.h"

#include "formats/niObjFile.h"
#include "formats/niStlFile.h"
#include "formats/niTextPieceBytes.h"
#include "formats/niVrmlFile.h"
#include "geometry/niPolySurface.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <tiny_obj_loader.h>
#ifdef ORVANE_PEER_FAST_OBJ
#include <fast_obj.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace niTypes;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& body)
{
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs ours and the reference in turn, runs times each, and prints the best time of each with
// their ratio; taking turns keeps the load of a shared machine from favouring either side.
double compare(const std::string& what, int runs, const std::function<void()>& ours,
               const std::function<void()>& reference, const std::string& referenceName)
{
    double best = 1e30;
    double bestReference = 1e30;
    for (int r = 0; r < runs; ++r) {
        best = std::min(best, seconds(ours));
        bestReference = std::min(bestReference, seconds(reference));
    }
    std::printf("%-30s %9.1f ms %9.1f ms  %-36s ratio %5.2f\n", what.c_str(), best * 1e3, bestReference * 1e3,
                referenceName.c_str(), best / bestReference);
    std::fflush(stdout);
    return best;
}

// Reads the whole file into memory allocated for this read.
std::size_t readBytes(const fs::path& path)
{
    const auto size = static_cast<std::size_t>(fs::file_size(path));
    std::unique_ptr<char[]> bytes(new char[size]);
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.get(), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) + static_cast<std::size_t>(bytes[size / 2]);
}

using Loader = bool (*)(niPolySurface&, const std::string&, std::string*, niLoadWarnings*);

std::size_t load(Loader loader, const fs::path& path)
{
    niPolySurface surface;
    std::string reason;
    if (!loader(surface, path.string(), &reason, nullptr))
        std::fprintf(stderr, "loading %s failed: %s\n", path.c_str(), reason.c_str());
    return surface.triangles().size();
}

std::size_t assimpLoad(const fs::path& path, unsigned steps)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), steps);
    return scene && scene->mNumMeshes ? scene->mMeshes[0]->mNumFaces : 0;
}

std::size_t tinyObjLoad(const fs::path& path)
{
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    const std::string folder = path.parent_path().string() + "/";
    tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, path.c_str(), folder.c_str(), true);
    return shapes.empty() ? 0 : shapes[0].mesh.indices.size();
}

// Compares our load with the same load on one thread.
void compareWithOneThread(const std::string& what, int runs, const std::function<void()>& ours)
{
    compare(
        what, runs, ours,
        [&] {
            setTextPieceBytes(UINT64_MAX);
            ours();
            setTextPieceBytes(0);
        },
        "our load on one thread");
}

// The generated mesh with one texture coordinate per vertex and a small image, so that the OBJ
// and VRML files carry texture coordinates and a material.
niPolySurface texturedScan(std::size_t triangles)
{
    niPolySurface surface = orvane::bench::toSurface(orvane::bench::makeScanMesh(triangles, false));
    auto& coordinates = surface.wholeTexture().coordinates;
    coordinates.reserve(surface.vertices().size());
    for (const niPoint3<float>& v : surface.vertices())
        coordinates.emplace_back(0.5f + v.x / 300.0f, 0.5f + v.y / 300.0f);
    auto image = std::make_shared<niImage<unsigned char>>(4, 4, 3, -1);
    std::fill(image->data, image->data + image->size, 200);
    surface.wholeTexture().image = image;
    return surface;
}

fs::path stlFile(const fs::path& folder, std::size_t triangles, bool binary)
{
    const fs::path path = folder / ("scan_" + std::to_string(triangles) + (binary ? ".stl" : "_ascii.stl"));
    if (!fs::exists(path))
        saveSTL(orvane::bench::toSurface(orvane::bench::makeScanMesh(triangles, false)), path.string(),
                binary);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t triangles = 10'000'000;
    std::size_t asciiTriangles = 2'000'000;
    std::size_t joinTriangles = 1'000'000;
    bool withPeers = true;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-peers")
            withPeers = false;
        else if (i + 1 < argc && option == "--mesh")
            triangles = std::stoull(argv[++i]);
        else if (i + 1 < argc && option == "--ascii-mesh")
            asciiTriangles = std::stoull(argv[++i]);
        else if (i + 1 < argc && option == "--join-mesh")
            joinTriangles = std::stoull(argv[++i]);
    }
    const fs::path folder = orvane::bench::cacheFolder() / "meshformats";
    fs::create_directories(folder);
    const std::string stem = "scan_" + std::to_string(triangles);
    const fs::path stl = stlFile(folder, triangles, true);
    const fs::path asciiStl = stlFile(folder, asciiTriangles, false);
    const fs::path joinStl = stlFile(folder, joinTriangles, true);
    const fs::path obj = folder / (stem + ".obj");
    const fs::path wrl = folder / (stem + ".wrl");
    if (!fs::exists(obj) || !fs::exists(wrl)) {
        const niPolySurface surface = texturedScan(triangles);
        saveOBJ(surface, obj.string(), false, true);
        saveVRML(surface, wrl.string());
    }
    std::printf("STL, OBJ and VRML on the scan mesh of %zu triangles (best of runs)\n", load(loadSTL, stl));

    readBytes(stl);
    compare(
        "load binary STL, welded", 3, [&] { load(loadSTL, stl); }, [&] { readBytes(stl); },
        "read bytes to fresh memory");
    if (withPeers) {
        compare(
            "load binary STL, welded", 1, [&] { load(loadSTL, stl); }, [&] { assimpLoad(stl, 0); },
            "assimp, no steps (not welded)");
        compare(
            "load binary STL " + std::to_string(joinTriangles / 1000000) + "M, welded", 1,
            [&] { load(loadSTL, joinStl); }, [&] { assimpLoad(joinStl, aiProcess_JoinIdenticalVertices); },
            "assimp JoinIdenticalVertices");
    }
    compare(
        "load ASCII STL " + std::to_string(asciiTriangles / 1000000) + "M", 3,
        [&] { load(loadSTL, asciiStl); }, [&] { readBytes(asciiStl); }, "read bytes to fresh memory");
    compareWithOneThread("load ASCII STL " + std::to_string(asciiTriangles / 1000000) + "M", 2,
                         [&] { load(loadSTL, asciiStl); });
    compare(
        "load OBJ with texture coords", 2, [&] { load(loadOBJ, obj); }, [&] { readBytes(obj); },
        "read bytes to fresh memory");
    compareWithOneThread("load OBJ with texture coords", 2, [&] { load(loadOBJ, obj); });
#ifdef ORVANE_PEER_FAST_OBJ
    // fast_obj keeps polygons as they are and makes no surface: the goal is at most 0.8.
    compare(
        "load OBJ with texture coords", 3, [&] { load(loadOBJ, obj); },
        [&] { fast_obj_destroy(fast_obj_read(obj.c_str())); }, "fast_obj (goal: at most 0.8)");
#else
    std::printf("load OBJ: fast_obj not found in ../shared/peers, no comparison\n");
#endif
    if (withPeers) {
        compare(
            "load OBJ with texture coords", 1, [&] { load(loadOBJ, obj); }, [&] { tinyObjLoad(obj); },
            "tinyobjloader");
        compare(
            "load OBJ with texture coords", 1, [&] { load(loadOBJ, obj); }, [&] { assimpLoad(obj, 0); },
            "assimp, no steps");
    }
    compare(
        "load VRML with texture coords", 3, [&] { load(loadVRML, wrl); }, [&] { load(loadOBJ, obj); },
        "our OBJ load");
    return 0;
}
