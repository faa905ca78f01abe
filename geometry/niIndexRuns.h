#pragma once

#include <cstddef>
#include <vector>

namespace niTypes {

// Increasing array indices kept as runs of consecutive ones: the places of elements an edit took
// out of a scan lie in rows, so a few runs stand for many indices.
class niIndexRuns
{
  public:
    // Adds index, which must be greater than every index added before.
    void push(int index);
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    std::size_t bytes() const { return (m_starts.capacity() + m_lengths.capacity()) * sizeof(int); }

    // Calls visit(k, index) for every index in increasing order, k counting from 0.
    template <typename Visit> void forEach(Visit visit) const
    {
        std::size_t k = 0;
        for (std::size_t run = 0; run < m_starts.size(); ++run) {
            for (int index = m_starts[run]; index < m_starts[run] + m_lengths[run]; ++index)
                visit(k++, index);
        }
    }

  private:
    std::vector<int> m_starts;
    std::vector<int> m_lengths;
    std::size_t m_count = 0;
};

} // namespace niTypes
