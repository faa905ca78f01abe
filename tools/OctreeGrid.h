#pragma once

#include "geometry/niPoint3.h"

#include <array>
#include <cstdint>
#include <vector>

namespace niControls {

// A sparse octree over a cubic grid of 2^levels cells per axis that maps integer cell
// coordinates to lists of point indices. Nodes and payloads live in two flat vectors addressed
// by index, so lookups never allocate and building allocates only when the vectors grow.
class OctreeGrid
{
  public:
    using Cell = niTypes::niPoint3<int>;

    // Eight child slots; flag bit k set means slot k names a child node, otherwise slot k (on the
    // last level) names a payload, 0 meaning none.
    struct Node
    {
        std::array<int, 8> slots{};
        std::uint8_t flags = 0;
    };

    struct Payload
    {
        Cell cell;
        std::vector<int> indices;
    };

    // Resolutions above 2^kMaxLevels cells per axis are refused: they would overflow the int
    // cell coordinates long before they could help a radius query.
    static constexpr int kMaxLevels = 30;

    OctreeGrid();

    // Clears the grid and sets 2^levels cells per axis. Throws std::invalid_argument for
    // levels <= 0 or above kMaxLevels.
    void setLevels(int levels);
    // One empty root node and the empty sentinel payload; the levels stay.
    void clear();

    int levels() const { return m_levels; }
    int resolution() const { return m_resolution; }
    const std::vector<Node>& nodes() const { return m_nodes; }
    const std::vector<Payload>& payloads() const { return m_payloads; }

    // The index list of cell; with create, missing nodes and the payload are made, else a cell
    // without a list throws std::out_of_range, as does a cell outside the grid. The reference
    // stays valid until the next call that creates.
    std::vector<int>& listForCell(const Cell& cell, bool create);
    // The index list of cell or null; never creates. Throws std::out_of_range for a cell
    // outside the grid.
    const std::vector<int>* findCell(const Cell& cell) const;

  private:
    static int slotOf(const Cell& cell, int bit);
    // Throws std::out_of_range for a cell outside the grid.
    void checkRange(const Cell& cell) const;
    // The last-level node of cell, or -1 when a node on the way is missing and create is off.
    int descend(const Cell& cell, bool create);
    int descend(const Cell& cell) const;
    // The payload slot value of cell in the last-level node (0 for none), checked.
    int payloadSlot(int node, const Cell& cell) const;

    int m_levels = 1;
    int m_resolution = 2;
    std::vector<Node> m_nodes;
    std::vector<Payload> m_payloads;
};

} // namespace niControls
