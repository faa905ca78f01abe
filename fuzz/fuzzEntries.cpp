#include "fuzz/fuzzEntries.h"

#include "formats/niLoadWarnings.h"
#include "formats/niSurfaceFiles.h"
#include "formats/niTextPieceBytes.h"
#include "fuzz/fuzzScratchFile.h"
#include "geometry/niPolySurface.h"
#include "image/niImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace niTypes {

namespace {

// What a load gives, for comparing two loads of one file.
struct LoadOutcome
{
    bool ok = false;
    std::string reason;
    niLoadWarnings warnings;
    niPolySurface surface;
};

LoadOutcome loadWithPieces(const std::string& path, std::uint64_t pieceBytes)
{
    setTextPieceBytes(pieceBytes);
    LoadOutcome outcome;
    outcome.ok = loadSurface(outcome.surface, path, &outcome.reason, &outcome.warnings);
    setTextPieceBytes(0);
    return outcome;
}

// Compared bit by bit: a binary file may hold NaN coordinates, equal to nothing.
template <typename T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool sameMaterial(const niTextureMaterial& a, const niTextureMaterial& b)
{
    return sameBits(a.triangles, b.triangles) && sameBits(a.indices, b.indices) &&
           sameBits(a.coordinates, b.coordinates);
}

bool sameOutcome(const LoadOutcome& a, const LoadOutcome& b)
{
    const auto& warningsA = a.warnings.list();
    const auto& warningsB = b.warnings.list();
    const auto sameWarning = [](const niLoadWarning& x, const niLoadWarning& y) {
        return x.kind == y.kind && x.subject == y.subject && x.detail == y.detail;
    };
    const auto& materialsA = a.surface.materials();
    const auto& materialsB = b.surface.materials();
    return a.ok == b.ok && a.reason == b.reason &&
           std::equal(warningsA.begin(), warningsA.end(), warningsB.begin(), warningsB.end(), sameWarning) &&
           sameBits(a.surface.vertices(), b.surface.vertices()) &&
           sameBits(a.surface.triangles(), b.surface.triangles()) &&
           sameMaterial(a.surface.wholeTexture(), b.surface.wholeTexture()) &&
           std::equal(materialsA.begin(), materialsA.end(), materialsB.begin(), materialsB.end(),
                      sameMaterial);
}

// The text readers cut big files into pieces read on all cores. Fuzzed files are small, so each
// is read whole and also in pieces of a few bytes, and the two loads must agree in everything.
bool loadSurfaceFile(const std::string& path)
{
    const LoadOutcome whole = loadWithPieces(path, UINT64_MAX);
    if (!sameOutcome(whole, loadWithPieces(path, 7))) {
        std::fprintf(stderr, "loading %s in pieces differs from loading it whole\n", path.c_str());
        std::abort();
    }
    return whole.ok;
}

// The viewer's image loads treat a reader that throws as a file that does not load.
bool loadImageFile(const std::string& path)
{
    niImage<unsigned char> image;
    try {
        return loadImage(image, std::filesystem::path(path).wstring());
    } catch (const std::exception&) {
        return false;
    }
}

// One textured triangle that takes its material, and so the material's image, from "fuzz.mtl".
constexpr char kObjWithMaterial[] = "mtllib fuzz.mtl\n"
                                    "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                    "vt 0 0\nvt 1 0\nvt 0 1\n"
                                    "usemtl material_0\n"
                                    "f 1/1 2/2 3/3\n";

} // namespace

bool runFuzzTarget(const FuzzTarget& target, const uint8_t* bytes, size_t length)
{
    const std::string path = writeScratchFile(target.fileName, bytes, length);
    switch (target.reader) {
    case FuzzReader::Surface:
        return loadSurfaceFile(path);
    case FuzzReader::Image:
        return loadImageFile(path);
    case FuzzReader::ObjMaterial:
        return loadSurfaceFile(writeScratchFile(
            "fuzz.obj", reinterpret_cast<const uint8_t*>(kObjWithMaterial), sizeof kObjWithMaterial - 1));
    }
    return false;
}

const FuzzTarget& fuzzTarget(const std::string& name)
{
    for (const FuzzTarget& target : kFuzzTargets)
        if (name == target.name)
            return target;
    throw std::invalid_argument("no fuzz target " + name);
}

} // namespace niTypes
