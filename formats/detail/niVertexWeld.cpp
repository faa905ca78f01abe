/*
 * Welds points by hashing their float bit patterns into an open-addressing table of indices into
 * the caller's vertex vector, probing linearly from each start slot. add either finds an equal
 * point and returns its index or appends the point and records it. grow rebuilds every slot from
 * the vertex list at twice the size. The slot count stays a power of two, so m_mask and m_shift
 * follow from it.
 */
#include "formats/detail/niVertexWeld.h"

#include "geometry/niHugePages.h"

#include <cstring>

namespace niTypes {

namespace {
constexpr int kEmpty = -1;

std::uint32_t bitsOf(float v)
{
    v += 0.0f; // -0 becomes +0, so both hash alike
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
} // namespace

niVertexWeld::niVertexWeld(std::vector<niPoint3<float>>& vertices, std::size_t expectedVertices)
    : m_vertices(vertices)
{
    // The table starts at 1024 slots and doubles until it holds at least twice the expected count;
    // for 1500 expected vertices it goes 1024, 2048, 4096, so bits is 12 and m_shift is 52.
    std::size_t slots = 1024;
    int bits = 10;
    while (slots < 2 * expectedVertices) {
        slots *= 2;
        ++bits;
    }
    assignHugePages(m_slots, slots, kEmpty);
    m_mask = slots - 1;
    m_shift = 64 - bits;
}

std::uint64_t niVertexWeld::hash(const niPoint3<float>& p)
{
    std::uint64_t h = bitsOf(p.x) * 0x9E3779B97F4A7C15ull;
    h ^= bitsOf(p.y) * 0xC2B2AE3D27D4EB4Full;
    h ^= bitsOf(p.z) * 0x165667B19E3779F9ull;
    return h ^ (h >> 29);
}

int niVertexWeld::add(const niPoint3<float>& p)
{
    // Shifting by 64 minus log2 of the slot count keeps the top bits of the product, so the slot
    // always lies in the table.
    std::uint64_t slot = (hash(p) * 0x9E3779B97F4A7C15ull) >> m_shift;
    for (;;) {
        const int index = m_slots[slot];
        if (index == kEmpty)
            break;
        const niPoint3<float>& q = m_vertices[static_cast<std::size_t>(index)];
        if (q.x == p.x && q.y == p.y && q.z == p.z)
            return index;
        slot = (slot + 1) & m_mask;
    }
    const int index = static_cast<int>(m_vertices.size());
    m_vertices.push_back(p);
    m_slots[slot] = index;
    // The load stays at half or below, so the probe loops always reach an empty slot.
    if (m_vertices.size() * 2 > m_slots.size())
        grow();
    return index;
}

void niVertexWeld::grow()
{
    assignHugePages(m_slots, m_slots.size() * 2, kEmpty);
    m_mask = m_slots.size() - 1;
    // Doubling the table adds one bit to the slot index, which takes one more bit from the top.
    --m_shift;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        std::uint64_t slot = (hash(m_vertices[i]) * 0x9E3779B97F4A7C15ull) >> m_shift;
        while (m_slots[slot] != kEmpty)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = static_cast<int>(i);
    }
}

} // namespace niTypes
