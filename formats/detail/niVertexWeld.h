#pragma once

#include "geometry/niPoint3.h"

#include <cstdint>
#include <vector>

namespace niTypes {

// Joins corners with identical coordinates into shared vertices. Coordinates compare as
// float values, so 0 and -0 are one position and values one bit apart are two; each new
// position is appended to the vertex list, which gives indices in order of first
// appearance. An open-addressing hash table of vertex indices does the look-up.
class niVertexWeld
{
  public:
    // vertices receives the welded positions; expectedVertices sizes the table.
    niVertexWeld(std::vector<niPoint3<float>>& vertices, std::size_t expectedVertices);

    // The index of the position p, appending it when it is new.
    int add(const niPoint3<float>& p);

  private:
    static std::uint64_t hash(const niPoint3<float>& p);
    void grow();

    std::vector<niPoint3<float>>& m_vertices;
    std::vector<int> m_slots;
    std::uint64_t m_mask = 0;
    int m_shift = 0;
};

} // namespace niTypes
