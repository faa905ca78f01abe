/*
 * Keeps one surface's selection as an index list plus, for polygon and vertex types, a byte mask
 * kept in step with it. combine and combineMask merge new hits under replace, add or remove.
 * assign installs a whole list after checking it. After each change the mask is rebuilt or
 * replaced, and it is left empty when the selection is empty.
 */
#include "tools/niElementSelection.h"

#include "view/iRenderer.h"

#include <algorithm>
#include <stdexcept>

namespace niControls {

namespace {

bool hasMask(int type)
{
    return type == iRenderer::SELECT_POLYGON || type == iRenderer::SELECT_VERTEX;
}

std::vector<int> markedIndices(const std::vector<unsigned char>& marks)
{
    // Sized once: growing by doubling would hold up to one and a half copies at its peak.
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(
        std::count_if(marks.begin(), marks.end(), [](unsigned char m) { return m != 0; })));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i])
            indices.push_back(static_cast<int>(i));
    }
    return indices;
}

} // namespace

int niElementSelection::combine(int type, int mode, const std::vector<int>& hits, std::size_t elementCount)
{
    // Old indices count only while the type is unchanged; switching type starts from an empty
    // selection.
    const std::vector<int> old = type == m_type ? m_indices : std::vector<int>();
    m_type = type;
    if (type == iRenderer::SELECT_OBJECT) {
        // An object selection is all or nothing, with index 0 standing for the whole object.
        m_indices = hits.empty() ? std::vector<int>() : std::vector<int>{0};
    } else if (mode == ADD || mode == REMOVE) {
        // Marking yields ascending, duplicate-free output. Example: old {5, 2} with ADD hits {2,
        // 7} gives {2, 5, 7}; REMOVE hits {2} gives {5}. marks.at throws on any index at or past
        // elementCount, and a negative index converts to a huge size and throws too.
        std::vector<unsigned char> marks(elementCount, 0);
        for (int i : old)
            marks.at(static_cast<std::size_t>(i)) = 1;
        for (int i : hits)
            marks.at(static_cast<std::size_t>(i)) = mode == ADD ? 1 : 0;
        m_indices = markedIndices(marks);
    } else {
        // Replace keeps hit order and duplicates, so it checks the range explicitly instead of
        // going through marks.
        for (int i : hits) {
            if (i < 0 || static_cast<std::size_t>(i) >= elementCount)
                throw std::out_of_range("niElementSelection: element index out of range");
        }
        m_indices = hits;
    }
    rebuildMask(elementCount);
    return static_cast<int>(m_indices.size());
}

int niElementSelection::combineMask(int type, int mode, std::vector<unsigned char> hits)
{
    // Example with old {1, 2} and hits {1, 1, 0}: marking gives {1, 3, 2}. ADD turns that into {1,
    // 1, 1}. REMOVE keeps only the value exactly 2, giving {0, 0, 1}. REPLACE leaves the
    // normalised hits as they are.
    const bool keepOld = type == m_type && (mode == ADD || mode == REMOVE);
    m_type = type;
    if (type == iRenderer::SELECT_OBJECT) {
        const bool hit = std::any_of(hits.begin(), hits.end(), [](unsigned char h) { return h != 0; });
        m_indices = hit ? std::vector<int>{0} : std::vector<int>();
        m_mask.clear();
        return static_cast<int>(m_indices.size());
    }
    // Old marks become 2 so that one pass over the mask can keep them or take the hits away.
    constexpr unsigned char kOld = 2;
    for (unsigned char& h : hits)
        h = h ? 1 : 0;
    if (keepOld) {
        for (int i : m_indices)
            hits.at(static_cast<std::size_t>(i)) |= kOld;
    }
    for (unsigned char& h : hits) {
        if (mode == ADD)
            h = h ? 1 : 0;
        else if (mode == REMOVE)
            h = h == kOld ? 1 : 0;
    }
    m_indices = markedIndices(hits);
    m_mask.clear();
    // An empty result leaves the mask empty, as it is for every empty selection.
    if (!m_indices.empty())
        m_mask = std::move(hits);
    return static_cast<int>(m_indices.size());
}

bool niElementSelection::assign(int type, const std::vector<int>& indices, std::size_t elementCount)
{
    m_type = type;
    m_indices.clear();
    // A refused list still takes the new type, leaving an empty selection of that type.
    const bool accepted =
        indices.empty() || (type == iRenderer::SELECT_OBJECT && indices == std::vector<int>{0}) ||
        (hasMask(type) && std::all_of(indices.begin(), indices.end(), [elementCount](int i) {
             return i >= 0 && static_cast<std::size_t>(i) < elementCount;
         }));
    if (accepted)
        m_indices = indices;
    rebuildMask(elementCount);
    return accepted;
}

void niElementSelection::clear()
{
    m_indices.clear();
    m_mask.clear();
}

void niElementSelection::rebuildMask(std::size_t elementCount)
{
    m_mask.clear();
    if (!hasMask(m_type) || m_indices.empty())
        return;
    m_mask.assign(elementCount, 0);
    for (int i : m_indices) {
        // Indices outside elementCount are skipped rather than reported.
        if (i >= 0 && static_cast<std::size_t>(i) < elementCount)
            m_mask[static_cast<std::size_t>(i)] = 1;
    }
}

} // namespace niControls
