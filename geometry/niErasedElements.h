#pragma once

#include "geometry/niIndexRuns.h"
#include "geometry/niPoint2.h"
#include "geometry/niPoint3.h"

#include <cstddef>
#include <vector>

namespace niTypes {

class niPolySurface;

// What one removal of hidden elements took out of a surface, enough to put it back bit for bit
// and to take it out again: the removed vertices and triangles with their places (indices before
// the removal, increasing), the data that went with the vertices, the vertex normals the removal
// changed on the vertices that stayed, and the material lists it rewrote.
struct niErasedElements
{
    // The lists of one texture material before the removal.
    struct MaterialLists
    {
        std::vector<int> triangles;
        std::vector<niPoint3<int>> indices;
        std::vector<niPoint2<float>> coordinates;
    };

    niIndexRuns vertexPlaces;
    std::vector<niPoint3<float>> vertices;
    // Per-vertex texture coordinates and vertex normals of the removed vertices, when the surface
    // had them.
    std::vector<niPoint2<float>> vertexCoordinates;
    std::vector<niPoint3<float>> vertexNormals;
    niIndexRuns trianglePlaces;
    // The removed triangles with their corners as they were (indices before the removal).
    std::vector<niPoint3<int>> triangles;
    // Remaining vertices (indices after the removal) whose normal the removal recomputed to other
    // bits, with the normal before.
    std::vector<int> changedNormalPlaces;
    std::vector<niPoint3<float>> changedNormals;
    bool hadNormals = false;
    std::vector<MaterialLists> materials;

    // The memory the record holds.
    std::size_t bytes() const;
};

// Puts the recorded elements back into the surface they were removed from (which must be as the
// removal left it): vertices, triangles, texture coordinates, materials and vertex normals become
// bit for bit what they were before. Other derived data is released, the revision incremented.
// Throws std::invalid_argument when the record does not fit the surface.
void restoreErasedElements(niPolySurface& surface, const niErasedElements& erased);

// Removes the recorded elements again from the surface as it was before the removal, with the
// same result as the first removal.
void removeErasedElements(niPolySurface& surface, const niErasedElements& erased);

} // namespace niTypes
