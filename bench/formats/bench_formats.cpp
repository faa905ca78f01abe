// Speed and memory of the PLY reader and writer on the generated 10M-triangle scan mesh
// (4,999,122 vertices, 9,998,244 triangles), each figure beside a reference measured in the
// same run, as a ratio:
//   - loading binary little-endian, big-endian and ASCII PLY against reading the same file's
//     bytes into freshly allocated memory, and against assimp's PLY import without
//     post-processing, and against miniply (positions and triangles, the peer's fastest use);
//   - loading ASCII PLY on all cores against the same load on one thread;
//   - saving binary PLY against writing the same number of bytes;
//   - the peak memory of a process that loads a file against the loaded surface's own arrays.
// The PLY files are generated once into $ORVANE_BENCH_CACHE/ply.
// Options: --mesh N uses a mesh of about N triangles instead; --no-assimp skips assimp.

#include "ScanMesh.h"

#include "formats/niPlyFile.h"
#include "formats/niTextPieceBytes.h"
#include "geometry/niPolySurface.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#ifdef ORVANE_PEER_MINIPLY
#include <miniply.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace niTypes;

namespace {

using Clock = std::chrono::steady_clock;

// The best of runs timings of body, in seconds.
double bestOf(int runs, const std::function<void()>& body)
{
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        body();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void row(const std::string& what, double ours, double reference, const char* referenceName)
{
    std::printf("%-34s %9.1f ms %9.1f ms  %-28s ratio %5.2f\n", what.c_str(), ours * 1e3, reference * 1e3,
                referenceName, ours / reference);
}

std::uintmax_t fileSize(const std::filesystem::path& path)
{
    return std::filesystem::file_size(path);
}

// Reads the whole file into memory mapped for this read alone.
std::size_t readBytes(const std::filesystem::path& path)
{
    const std::size_t size = std::size_t(fileSize(path));
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    char* bytes = static_cast<char*>(memory);
    std::ifstream in(path, std::ios::binary);
    in.read(bytes, std::streamsize(size));
    const std::size_t got = std::size_t(in.gcount()) + std::size_t(bytes[size / 2]);
    munmap(memory, size);
    return got;
}

// Writes size bytes from an already touched buffer.
void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The big-endian twin of a binary little-endian file of floats and uchar-counted int lists
// in the writer's layout (vertex x y z, face list uchar int).
void writeBigEndianTwin(const std::filesystem::path& little, const std::filesystem::path& big,
                        std::size_t vertices)
{
    std::ifstream in(little, std::ios::binary);
    std::ofstream out(big, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("format ", 0) == 0)
            line = "format binary_big_endian 1.0";
        out << line << '\n';
        if (line == "end_header")
            break;
    }
    std::vector<char> body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t vertexBytes = vertices * 12;
    for (std::size_t i = 0; i < vertexBytes; i += 4)
        std::reverse(body.begin() + std::ptrdiff_t(i), body.begin() + std::ptrdiff_t(i + 4));
    for (std::size_t i = vertexBytes; i < body.size(); i += 13)
        for (std::size_t k = 1; k < 13; k += 4)
            std::reverse(body.begin() + std::ptrdiff_t(i + k), body.begin() + std::ptrdiff_t(i + k + 4));
    out.write(body.data(), std::streamsize(body.size()));
}

// The peak resident memory of a child process that only loads path, in bytes, including the
// resident memory of this process when it forks. The kernel settles its memory counters when
// the child ends, which in-process readings of huge-page backed arrays would miss.
std::size_t peakMemoryOfLoad(const std::filesystem::path& path)
{
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "bench_formats", "--load-only", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return 0;
    return std::size_t(usage.ru_maxrss) * 1024;
}

std::size_t arrayBytes(const niPolySurface& surface)
{
    return surface.vertices().size() * sizeof(niPoint3<float>) +
           surface.triangles().size() * sizeof(niPoint3<int>) +
           surface.wholeTexture().coordinates.size() * sizeof(niPoint2<float>);
}

void load(const std::filesystem::path& path)
{
    niPolySurface surface;
    std::string reason;
    if (!loadPLY(surface, path.string(), &reason))
        std::fprintf(stderr, "loading %s failed: %s\n", path.c_str(), reason.c_str());
}

std::size_t assimpLoad(const std::filesystem::path& path)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), 0);
    return scene && scene->mNumMeshes ? scene->mMeshes[0]->mNumFaces : 0;
}

#ifdef ORVANE_PEER_MINIPLY
// Positions and triangle indices, each into one array, as miniply's own example reads them.
std::size_t miniplyLoad(const std::filesystem::path& path)
{
    miniply::PLYReader reader(path.c_str());
    if (!reader.valid())
        return 0;
    std::vector<float> positions;
    std::vector<int> indices;
    std::uint32_t vertexCount = 0;
    for (; reader.has_element(); reader.next_element()) {
        std::uint32_t props[3];
        if (reader.element_is(miniply::kPLYVertexElement) && reader.load_element() &&
            reader.find_pos(props)) {
            vertexCount = reader.num_rows();
            positions.resize(std::size_t(vertexCount) * 3);
            reader.extract_properties(props, 3, miniply::PLYPropertyType::Float, positions.data());
        } else if (reader.element_is(miniply::kPLYFaceElement) && reader.load_element() &&
                   reader.find_indices(props)) {
            if (reader.requires_triangulation(props[0])) {
                indices.resize(std::size_t(reader.num_triangles(props[0])) * 3);
                reader.extract_triangles(props[0], positions.data(), vertexCount,
                                         miniply::PLYPropertyType::Int, indices.data());
            } else {
                indices.resize(std::size_t(reader.num_rows()) * 3);
                reader.extract_list_property(props[0], miniply::PLYPropertyType::Int, indices.data());
            }
        }
    }
    return indices.size() / 3;
}
#endif

// Our load against the peers in turn; a text file is also loaded on one thread.
void compareLoad(const std::string& name, const std::filesystem::path& path, bool withAssimp, bool text)
{
    readBytes(path);
    const double bytes = bestOf(3, [&] { readBytes(path); });
    const double ours = bestOf(3, [&] { load(path); });
    row("load " + name, ours, bytes, "read bytes to fresh memory");
#ifdef ORVANE_PEER_MINIPLY
    double mine = 1e30;
    double peer = 1e30;
    for (int r = 0; r < 3; ++r) {
        mine = std::min(mine, bestOf(1, [&] { load(path); }));
        peer = std::min(peer, bestOf(1, [&] { miniplyLoad(path); }));
    }
    row("load " + name, mine, peer, text ? "miniply (goal: at most 0.6)" : "miniply (goal: at most 0.35)");
#else
    std::printf("load %s: miniply not found in ../shared/peers, no comparison\n", name.c_str());
#endif
    if (text) {
        niTypes::setTextPieceBytes(UINT64_MAX);
        const double oneThread = bestOf(2, [&] { load(path); });
        niTypes::setTextPieceBytes(0);
        row("load " + name, ours, oneThread, "our load on one thread");
    }
    if (withAssimp) {
        const double assimp = bestOf(2, [&] { assimpLoad(path); });
        row("load " + name, ours, assimp, "assimp ReadFile, no steps");
    }
}

// Prints the peak memory of a child process loading each file against the surface arrays.
int printPeakMemory(double arrays, char** files, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path path = files[i];
        const double peak = double(peakMemoryOfLoad(path));
        std::printf("%-34s %9.1f MiB %9.1f MiB  %-28s ratio %5.2f (goal: at most 1.25 plus 64 MiB)\n",
                    ("peak memory " + path.filename().string()).c_str(), peak / 1048576.0, arrays / 1048576.0,
                    "surface arrays", peak / arrays);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Large blocks always come fresh from the system and go back to it when freed, so that no
    // measurement reuses memory that an earlier one (assimp's many small blocks) touched.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    std::size_t triangles = 10'000'000;
    bool withAssimp = true;
    if (argc >= 3 && std::strcmp(argv[1], "--peak-memory") == 0)
        return printPeakMemory(std::stod(argv[2]), argv + 3, argc - 3);
    if (argc == 3 && std::strcmp(argv[1], "--load-only") == 0) {
        niPolySurface loaded;
        return loadPLY(loaded, argv[2]) ? 0 : 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mesh") == 0 && i + 1 < argc)
            triangles = std::size_t(std::stoull(argv[++i]));
        else if (std::strcmp(argv[i], "--no-assimp") == 0)
            withAssimp = false;
    }
    const std::filesystem::path folder = orvane::bench::cacheFolder() / "ply";
    std::filesystem::create_directories(folder);
    const std::string stem = "scan_" + std::to_string(triangles);
    const std::filesystem::path little = folder / (stem + "_le.ply");
    const std::filesystem::path big = folder / (stem + "_be.ply");
    const std::filesystem::path ascii = folder / (stem + "_ascii.ply");
    const std::filesystem::path saved = folder / (stem + "_saved.ply");
    const std::filesystem::path written = folder / (stem + "_bytes.bin");

    niPolySurface surface = orvane::bench::toSurface(orvane::bench::makeScanMesh(triangles, false));
    std::printf("PLY on a scan mesh of %zu vertices and %zu triangles\n", surface.vertices().size(),
                surface.triangles().size());
    if (!std::filesystem::exists(little))
        savePLY(surface, little.string(), false, false, true);
    if (!std::filesystem::exists(big))
        writeBigEndianTwin(little, big, surface.vertices().size());
    if (!std::filesystem::exists(ascii))
        savePLY(surface, ascii.string(), false, false, false);

    compareLoad("binary little endian", little, withAssimp, false);
    compareLoad("binary big endian", big, withAssimp, false);
    compareLoad("ASCII", ascii, withAssimp, true);

    {
        const std::vector<char> bytes(std::size_t(fileSize(little)), 'x');
        // Alternated, so that both meet the same state of the page cache's write-back.
        double save = 1e30;
        double write = 1e30;
        for (int r = 0; r < 5; ++r) {
            save = std::min(save, bestOf(1, [&] { savePLY(surface, saved.string(), false, false, true); }));
            write = std::min(write, bestOf(1, [&] { writeBytes(written, bytes); }));
        }
        row("save binary", save, write, "write the same bytes");
        std::filesystem::remove(saved);
        std::filesystem::remove(written);
    }

    // A forked child starts from the resident memory of its parent, which the runs above
    // (assimp's many small blocks above all) leave large: a fresh image of this program
    // measures the loads instead.
    const std::string arrays = std::to_string(arrayBytes(surface));
    std::fflush(stdout);
    execl("/proc/self/exe", "bench_formats", "--peak-memory", arrays.c_str(), little.c_str(), ascii.c_str(),
          static_cast<char*>(nullptr));
    std::perror("bench_formats: cannot measure the peak memory");
    return 1;
}
