/*
 * Records one edit of the surface list as two whole list states and replays it by handing the
 * panel the state before for undo and the state after for redo. The states share their surfaces
 * with the list, so bytes counts only the step's own storage plus the surfaces that only the
 * before state still holds.
 */
#include "Viewer3d/Gui/Widgets/SurfaceListStep.h"

#include "Viewer3d/Gui/Widgets/RegisterWindow.h"
#include "geometry/niPolySurface.h"

#include <algorithm>

namespace Zantor::Viewer3d::Gui::Widgets {

SurfaceListStep::SurfaceListStep(std::wstring name, RegisterWindow& list, SurfaceListState before,
                                 SurfaceListState after)
    : niEditStep(std::move(name), {}), m_list(list), m_before(std::move(before)), m_after(std::move(after))
{
}

void SurfaceListStep::undo()
{
    // restoreState takes the state by reference and writes the renderers' new view ids into it, so
    // the later redo or undo finds them there.
    m_list.restoreState(m_before);
}

void SurfaceListStep::redo()
{
    m_list.restoreState(m_after);
}

std::size_t SurfaceListStep::bytes() const
{
    std::size_t total =
        sizeof(*this) + (m_before.entries.capacity() + m_after.entries.capacity()) * sizeof(SurfaceEntry);
    for (const SurfaceEntry& entry : m_before.entries) {
        // Entries are matched by shared surface pointer, so a renamed, recoloured or moved entry
        // of the same surface counts as kept and is left to the list.
        const bool kept =
            std::any_of(m_after.entries.begin(), m_after.entries.end(),
                        [&entry](const SurfaceEntry& other) { return other.surface == entry.surface; });
        if (kept || !entry.surface)
            continue;
        total += entry.surface->vertices().capacity() * sizeof(entry.surface->vertices()[0]) +
                 entry.surface->triangles().capacity() * sizeof(entry.surface->triangles()[0]);
    }
    return total;
}

} // namespace Zantor::Viewer3d::Gui::Widgets
