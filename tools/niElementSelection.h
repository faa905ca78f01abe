#pragma once

#include <cstddef>
#include <vector>

namespace niControls {

// The selected elements of one surface: the selection type (1 object, 2 polygons, 4 vertices),
// the selected indices and, for polygons and vertices, a byte mask with one entry per element
// (1 = selected). The mask is empty for the object type and for an empty selection.
class niElementSelection
{
  public:
    enum Mode
    {
        REPLACE = 0,
        ADD = 1,
        REMOVE = 2
    };

    int type() const { return m_type; }
    const std::vector<int>& indices() const { return m_indices; }
    const std::vector<unsigned char>& mask() const { return m_mask; }
    bool empty() const { return m_indices.empty(); }

    // Combines hits (element indices of type, in hit order) with the selection: replace takes the
    // hits as they are; add and remove mark or unmark the hits over the old selection (kept only
    // when its type equals type) and list the marked indices in ascending order. For the object
    // type the selection is {0} when anything was hit, else empty. elementCount is the number of
    // elements of type; a hit outside it throws std::out_of_range. Returns the selected count.
    int combine(int type, int mode, const std::vector<int>& hits, std::size_t elementCount);

    // As combine with the hits given as one byte per element of type (non-zero = hit), which
    // becomes the selected mask. Returns the selected count.
    int combineMask(int type, int mode, std::vector<unsigned char> hits);

    // Replaces the selection. The object type accepts only {0}; polygons and vertices accept a
    // list whose indices all lie in [0, elementCount); an empty list is always accepted. A
    // refused list leaves the selection empty. Returns whether the list was accepted.
    bool assign(int type, const std::vector<int>& indices, std::size_t elementCount);

    // Empties the selection and the mask; the type is kept.
    void clear();

    // Resizes the mask to elementCount for polygons and vertices (empties it otherwise) and
    // marks every selected index below elementCount.
    void rebuildMask(std::size_t elementCount);

  private:
    int m_type = 1;
    std::vector<int> m_indices;
    std::vector<unsigned char> m_mask;
};

} // namespace niControls
