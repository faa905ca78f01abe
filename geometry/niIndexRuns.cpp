/*
 * Appends indices, lengthening the last run when the index directly follows it, else opening one.
 */
#include "geometry/niIndexRuns.h"

namespace niTypes {

void niIndexRuns::push(int index)
{
    ++m_count;
    if (!m_starts.empty() && m_starts.back() + m_lengths.back() == index) {
        ++m_lengths.back();
        return;
    }
    m_starts.push_back(index);
    m_lengths.push_back(1);
}

} // namespace niTypes
