#pragma once

#include <cstddef>
#include <cstdint>

namespace niTypes {

// The entry points the fuzzers and the regression tests feed bytes to. Each writes the bytes to
// a temporary file and loads it the way the viewer does; true when the file loaded.
bool fuzzPly(const uint8_t* bytes, size_t length);
bool fuzzStl(const uint8_t* bytes, size_t length);
bool fuzzObj(const uint8_t* bytes, size_t length);
// The bytes are the material file of a fixed textured OBJ surface.
bool fuzzMtl(const uint8_t* bytes, size_t length);
bool fuzzVrml(const uint8_t* bytes, size_t length);
bool fuzzBmp(const uint8_t* bytes, size_t length);
bool fuzzPng(const uint8_t* bytes, size_t length);
bool fuzzJpeg(const uint8_t* bytes, size_t length);

struct FuzzTarget
{
    // The folder name under fuzz/corpus and fuzz/regressions.
    const char* name;
    bool (*run)(const uint8_t* bytes, size_t length);
};

inline constexpr FuzzTarget kFuzzTargets[] = {{"ply", fuzzPly}, {"stl", fuzzStl},   {"obj", fuzzObj},
                                              {"mtl", fuzzMtl}, {"vrml", fuzzVrml}, {"bmp", fuzzBmp},
                                              {"png", fuzzPng}, {"jpeg", fuzzJpeg}};

} // namespace niTypes
