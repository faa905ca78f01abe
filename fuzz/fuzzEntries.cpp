#include "fuzz/fuzzEntries.h"

#include "formats/niSurfaceFiles.h"
#include "fuzz/fuzzScratchFile.h"
#include "geometry/niPolySurface.h"
#include "image/niImageFile.h"

#include <exception>
#include <filesystem>

namespace niTypes {

namespace {

bool loadSurfaceBytes(const char* name, const uint8_t* bytes, size_t length)
{
    niPolySurface surface;
    return loadSurface(surface, writeScratchFile(name, bytes, length));
}

// The viewer's image loads treat a reader that throws as a file that does not load.
bool loadImageBytes(const char* name, const uint8_t* bytes, size_t length)
{
    const std::string path = writeScratchFile(name, bytes, length);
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

bool fuzzPly(const uint8_t* bytes, size_t length)
{
    return loadSurfaceBytes("fuzz.ply", bytes, length);
}

bool fuzzStl(const uint8_t* bytes, size_t length)
{
    return loadSurfaceBytes("fuzz.stl", bytes, length);
}

bool fuzzObj(const uint8_t* bytes, size_t length)
{
    return loadSurfaceBytes("fuzz.obj", bytes, length);
}

bool fuzzMtl(const uint8_t* bytes, size_t length)
{
    writeScratchFile("fuzz.mtl", bytes, length);
    return loadSurfaceBytes("fuzz.obj", reinterpret_cast<const uint8_t*>(kObjWithMaterial),
                            sizeof kObjWithMaterial - 1);
}

bool fuzzVrml(const uint8_t* bytes, size_t length)
{
    return loadSurfaceBytes("fuzz.wrl", bytes, length);
}

bool fuzzBmp(const uint8_t* bytes, size_t length)
{
    return loadImageBytes("fuzz.bmp", bytes, length);
}

bool fuzzPng(const uint8_t* bytes, size_t length)
{
    return loadImageBytes("fuzz.png", bytes, length);
}

bool fuzzJpeg(const uint8_t* bytes, size_t length)
{
    return loadImageBytes("fuzz.jpg", bytes, length);
}

} // namespace niTypes
