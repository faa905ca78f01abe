#pragma once

#include "geometry/niPoint3.h"

#include <string>
#include <vector>

namespace niTypes {

class niPolySurface;
class niTextureMaterial;

// The base arrays a reader builds before it hands them to the surface.
struct niMeshArrays
{
    std::vector<niPoint3<float>> vertices;
    std::vector<niPoint3<int>> triangles;
};

// Makes the arrays the surface's vertices and triangles (they are moved, not copied); a
// surface that holds data is first released with every bit.
void fillSurface(niPolySurface& surface, niMeshArrays& mesh);

// Appends the materials to the surface's materials, moving their lists and images, and
// rebuilds the triangle table and the untextured list when the surface then has materials.
void adoptMaterials(niPolySurface& surface, std::vector<niTextureMaterial>& materials);

// Moves the base and texture data of source into target (released first when it holds
// data); source is left without them.
void takeSurface(niPolySurface& target, niPolySurface& source);

// Makes target one surface of all parts: their vertices appended in order, their triangles
// renumbered to match, and each part's texture a texture material of its own (a part's
// whole-surface texture covers that part's triangles). The parts are left without their data.
void combineSurfaces(niPolySurface& target, std::vector<niPolySurface>& parts);

// The position of the first triple with an index that does not lie below count (negative
// indices included); triples.size() when there is none.
std::size_t firstIndexOutside(const std::vector<niPoint3<int>>& triples, std::size_t count);

// True when every index of the triples lies below count.
bool indicesBelow(const std::vector<niPoint3<int>>& triples, std::size_t count);

} // namespace niTypes
