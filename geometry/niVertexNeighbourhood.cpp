/*
 * Collects ring-by-ring neighbourhoods of a vertex from compressed neighbour lists, where the
 * neighbours of vertex v are neighbours[offsets[v]] up to offsets[v + 1].
 */
#include "geometry/niVertexNeighbourhood.h"

#include "geometry/niCheckedIndex.h"

namespace niTypes {

niVertexNeighbourhood::niVertexNeighbourhood(const std::vector<int>& offsets,
                                             const std::vector<int>& neighbours)
    : m_offsets(offsets), m_neighbours(neighbours)
{
    // One mark per vertex, since offsets holds one more entry than there are vertices.
    m_visited.assign(offsets.empty() ? 0 : offsets.size() - 1);
}

void niVertexNeighbourhood::gather(int centre, int expansions, std::vector<int>& out)
{
    out.clear();
    out.push_back(centre);
    m_visited.set(centre);
    std::size_t ringStart = 0;
    // Each expansion scans only the last ring, out[ringStart, ringEnd). With expansions 0, out
    // holds just centre.
    for (int e = 0; e < expansions; ++e) {
        const std::size_t ringEnd = out.size();
        for (std::size_t i = ringStart; i < ringEnd; ++i) {
            const int v = out[i];
            const int end = checkedAt(m_offsets, v + 1);
            for (int k = m_offsets[v]; k < end; ++k) {
                const int n = checkedAt(m_neighbours, k);
                if (m_visited.test(n))
                    continue;
                m_visited.set(n);
                out.push_back(n);
            }
        }
        ringStart = ringEnd;
    }
    for (const int v : out)
        m_visited.reset(v);
}

} // namespace niTypes
