/*
 * Keeps the octree's nodes and payloads in two vectors and looks cells up in them. setLevels and
 * clear reset the tree to root node 0 and sentinel payload 0. descend walks from the root by one
 * coordinate bit per level, highest bit first, down to a last-level node, and payloadSlot reads
 * the slot that the lowest bit picks there. listForCell and findCell are built on these two steps.
 * Only the creating paths of descend and listForCell grow the vectors, and every lookup checks the
 * grid range first.
 */
#include "tools/OctreeGrid.h"

#include <stdexcept>

namespace niControls {

OctreeGrid::OctreeGrid()
{
    clear();
}

void OctreeGrid::setLevels(int levels)
{
    if (levels <= 0)
        throw std::invalid_argument("octet tree level should be greater than zero");
    if (levels > kMaxLevels)
        throw std::invalid_argument("octet tree level is too large");
    m_levels = levels;
    // For example, 3 levels give 8 cells per axis; the kMaxLevels limit of 30 keeps 1 << levels
    // inside an int.
    m_resolution = 1 << levels;
    clear();
}

void OctreeGrid::clear()
{
    // Index 0 is both the root in m_nodes and the sentinel in m_payloads, so a slot value of 0 on
    // the last level means the cell has no list.
    m_nodes.assign(1, Node{});
    m_payloads.assign(1, Payload{});
}

int OctreeGrid::slotOf(const Cell& cell, int bit)
{
    // The bits at position bit of x, y and z form a slot from 0 to 7; for example, cell (3, 1, 2)
    // at bit 1 gives 1 | 0 | 4 = 5.
    return ((cell.x >> bit) & 1) | ((cell.y >> bit) & 1) << 1 | ((cell.z >> bit) & 1) << 2;
}

int OctreeGrid::descend(const Cell& cell, bool create)
{
    // Without create, the const walk is used, which returns -1 instead of adding nodes.
    if (!create)
        return static_cast<const OctreeGrid*>(this)->descend(cell);
    checkRange(cell);
    int node = 0;
    // Bits levels-1 down to 1 choose inner children and bit 0 is left to payloadSlot, so with one
    // level the root itself is the last-level node.
    for (int bit = m_levels - 1; bit >= 1; --bit) {
        const int k = slotOf(cell, bit);
        if (!(m_nodes[node].flags & (1u << k))) {
            const int child = static_cast<int>(m_nodes.size());
            // Nodes are reached by index rather than by reference because push_back can move them.
            m_nodes.push_back(Node{});
            m_nodes[node].flags |= static_cast<std::uint8_t>(1u << k);
            m_nodes[node].slots[k] = child;
        }
        node = m_nodes[node].slots[k];
    }
    return node;
}

void OctreeGrid::checkRange(const Cell& cell) const
{
    for (int axis = 0; axis < 3; ++axis) {
        if (cell[axis] < 0 || cell[axis] >= m_resolution)
            throw std::out_of_range("coordinates are out of range");
    }
}

int OctreeGrid::descend(const Cell& cell) const
{
    checkRange(cell);
    int node = 0;
    for (int bit = m_levels - 1; bit >= 1; --bit) {
        const int k = slotOf(cell, bit);
        if (!(m_nodes[node].flags & (1u << k)))
            return -1;
        node = m_nodes[node].slots[k];
    }
    return node;
}

int OctreeGrid::payloadSlot(int node, const Cell& cell) const
{
    const int k = slotOf(cell, 0);
    if (m_nodes[node].flags & (1u << k))
        throw std::runtime_error("internal error: cube on last level should never be divided");
    const int payload = m_nodes[node].slots[k];
    if (payload < 0 || static_cast<std::size_t>(payload) >= m_payloads.size())
        throw std::out_of_range("internal error: out of payload storage");
    return payload;
}

std::vector<int>& OctreeGrid::listForCell(const Cell& cell, bool create)
{
    const int node = descend(cell, create);
    if (node < 0)
        throw std::out_of_range("cell has no list");
    int payload = payloadSlot(node, cell);
    // A slot still holding the sentinel gets a new payload appended, and the slot is set to that
    // payload's index.
    if (payload == 0) {
        if (!create)
            throw std::out_of_range("cell has no list");
        payload = static_cast<int>(m_payloads.size());
        m_payloads.push_back(Payload{cell, {}});
        m_nodes[node].slots[slotOf(cell, 0)] = payload;
    }
    return m_payloads[payload].indices;
}

const std::vector<int>* OctreeGrid::findCell(const Cell& cell) const
{
    const int node = descend(cell);
    if (node < 0)
        return nullptr;
    const int payload = payloadSlot(node, cell);
    return payload == 0 ? nullptr : &m_payloads[payload].indices;
}

} // namespace niControls
