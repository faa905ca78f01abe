#pragma once

#include "geometry/niBitSet.h"

#include <vector>

namespace niTypes {

// Gathers the vertices around a centre vertex breadth-first over vertex-neighbour lists (offsets
// plus flat list), each vertex once. The visited marks persist between calls and each call clears
// only the marks it set, so a call costs the size of the neighbourhood, not the vertex count.
class niVertexNeighbourhood
{
  public:
    // The lists must outlive this object.
    niVertexNeighbourhood(const std::vector<int>& offsets, const std::vector<int>& neighbours);

    // Fills out with centre first, then the vertices reached by each of expansions breadth-first
    // expansions, in list order.
    void gather(int centre, int expansions, std::vector<int>& out);

  private:
    const std::vector<int>& m_offsets;
    const std::vector<int>& m_neighbours;
    niBitSet m_visited;
};

} // namespace niTypes
