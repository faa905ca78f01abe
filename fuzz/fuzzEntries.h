#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace niTypes {

// How the bytes reach a reader: as a surface file, as an image file, or as the material file
// of a fixed textured OBJ surface.
enum class FuzzReader
{
    Surface,
    Image,
    ObjMaterial
};

struct FuzzTarget
{
    // The folder name under fuzz/corpus and fuzz/regressions.
    const char* name;
    // The temporary file the bytes are written to; its extension chooses the reader.
    const char* fileName;
    FuzzReader reader;
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"ply", "fuzz.ply", FuzzReader::Surface},  {"stl", "fuzz.stl", FuzzReader::Surface},
    {"obj", "fuzz.obj", FuzzReader::Surface},  {"mtl", "fuzz.mtl", FuzzReader::ObjMaterial},
    {"vrml", "fuzz.wrl", FuzzReader::Surface}, {"bmp", "fuzz.bmp", FuzzReader::Image},
    {"png", "fuzz.png", FuzzReader::Image},    {"jpeg", "fuzz.jpg", FuzzReader::Image}};

// Writes the bytes to the target's temporary file and loads it the way the viewer does; true
// when the file loaded.
bool runFuzzTarget(const FuzzTarget& target, const uint8_t* bytes, size_t length);

// The target of that name; throws std::invalid_argument for an unknown name.
const FuzzTarget& fuzzTarget(const std::string& name);

} // namespace niTypes
