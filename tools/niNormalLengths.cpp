/*
 * Computes a per-vertex mean edge length in one pass. For each triangle, the two edges meeting at
 * each corner are added to that corner's sum, and its count rises by two. Each sum is then divided
 * by its count. For example, a vertex shared by two triangles sums four edge lengths and divides
 * by 4.
 */
#include "tools/niNormalLengths.h"

#include <stdexcept>

namespace niControls {

using niTypes::niPoint3;

std::vector<float> normalLengths(const std::vector<niPoint3<float>>& vertices,
                                 const std::vector<niPoint3<int>>& triangles)
{
    const std::size_t vertexCount = vertices.size();
    std::vector<float> lengths(vertexCount, 0.0f);
    std::vector<int> counts(vertexCount, 0);
    for (const niPoint3<int>& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            // All three indices are checked before any vertex is read, so a bad triangle throws
            // without touching the vertex array.
            if (t[k] < 0 || static_cast<std::size_t>(t[k]) >= vertexCount)
                throw std::out_of_range("normalLengths: triangle index outside the vertex array");
        }
        const niPoint3<float>& a = vertices[t.x];
        const niPoint3<float>& b = vertices[t.y];
        const niPoint3<float>& c = vertices[t.z];
        const float ab = niTypes::length(b - a);
        const float bc = niTypes::length(c - b);
        const float ca = niTypes::length(a - c);
        lengths[t.x] += ca + ab;
        lengths[t.y] += bc + ab;
        lengths[t.z] += bc + ca;
        counts[t.x] += 2;
        counts[t.y] += 2;
        counts[t.z] += 2;
    }
    // Vertices with a count of 0 keep 0 rather than dividing 0 by 0.
    for (std::size_t i = 0; i < vertexCount; ++i) {
        if (counts[i] != 0)
            lengths[i] /= static_cast<float>(counts[i]);
    }
    return lengths;
}

} // namespace niControls
