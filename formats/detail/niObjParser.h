#pragma once

#include "formats/detail/niSurfaceFill.h"
#include "geometry/niPoint2.h"

#include <string>
#include <vector>

namespace niTypes {

// The texture triple of a triangle whose face has no texture index at every corner.
inline constexpr int kObjNoTexture = -1;

// A material group of an OBJ file: the faces after one "usemtl" line (or before the first),
// a run of triangles in file order.
struct niObjGroup
{
    std::string material;
    std::size_t firstTriangle = 0;
    std::size_t triangleCount = 0;
};

// An OBJ file as read, before it becomes a surface.
struct niObjData
{
    // Vertices and all triangles in file order; indices are 0-based and not yet checked.
    niMeshArrays mesh;
    // Texture coordinates with v already flipped (stored as 1 - v).
    std::vector<niPoint2<float>> texCoords;
    // One entry per triangle once any face had texture indices: its three texture
    // indices, or x = kObjNoTexture when its face did not give one for every corner.
    std::vector<niPoint3<int>> texTriples;
    std::string mtlFile;
    std::vector<niObjGroup> groups;
    // The 1-based line number of the first line that failed to parse (0 when none did).
    std::size_t failedLine = 0;
};

// Reads the OBJ file; false when it cannot be opened or a line fails to parse.
bool parseObj(const std::string& path, niObjData& data);

// The 1-based number of the line whose face makes the triangle of that (0-based) position in
// file order, found by reading the file again up to it; 0 when the file holds no such triangle.
std::size_t objLineOfTriangle(const std::string& path, std::size_t triangle);

} // namespace niTypes
