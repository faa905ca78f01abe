#include "fuzz/fuzzEntries.h"

#include "formats/niLoadWarnings.h"
#include "formats/niSurfaceFiles.h"
#include "fuzz/fuzzScratchFile.h"
#include "geometry/niPolySurface.h"
#include "image/niImageFile.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

namespace niTypes {

namespace {

bool loadSurfaceFile(const std::string& path)
{
    niPolySurface surface;
    niLoadWarnings warnings;
    return loadSurface(surface, path, nullptr, &warnings);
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
