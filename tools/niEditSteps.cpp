/*
 * Implements three undo steps: element erasure, smoothed vertex positions and changed object
 * transforms. Each step registers with the base class under a translated name and the identities
 * of the surfaces it touches. Each reports an estimate of its memory through bytes. Undo and redo
 * act through renderers the steps hold shared ownership of.
 */
#include "tools/niEditSteps.h"

#include "tools/niPolySurfRenderer.h"
#include "tools/niSmoothing.h"

#include <wx/intl.h>

#include <stdexcept>

namespace niControls {

namespace {

// The whole surface object, as the surface list knows it (the renderer hands out a base part).
const void* surfaceOf(const iRenderer& renderer)
{
    // dynamic_cast to const void* yields the address of the most derived object. Renderers that
    // hand out different base parts of one surface therefore give the same identity.
    return dynamic_cast<const void*>(renderer.getSurface().get());
}

template <typename Target> std::vector<const void*> surfacesOf(const std::vector<Target>& targets)
{
    std::vector<const void*> surfaces;
    for (const Target& target : targets)
        surfaces.push_back(surfaceOf(*target.renderer));
    return surfaces;
}

// The derived data a change of vertex positions leaves out of date, apart from the vertex normals
// the step puts back itself.
constexpr int kMovedVerticesStale =
    niTypes::niSurface::TRIANGLE_NORMALS | niTypes::niSurface::TRIANGLE_AREAS |
    niTypes::niSurface::TRIANGLE_CENTRES | niTypes::niSurface::CORNER_ANGLES |
    niTypes::niSurface::EDGE_LENGTHS | niTypes::niSurface::CURVATURE_BITS | niTypes::niSurface::CURVATURE_FIT;

} // namespace

niEraseStep::niEraseStep(std::vector<Target> targets)
    : niEditStep(_("Erase").ToStdWstring(), surfacesOf(targets)), m_targets(std::move(targets))
{
}

void niEraseStep::undo()
{
    // Erased elements come back before the saved selection is set, so the selection's indices
    // refer to elements that exist again.
    for (Target& target : m_targets) {
        niTypes::restoreErasedElements(*target.renderer->surface(), target.erased);
        target.renderer->setSelection(target.selectionType, target.selection);
    }
}

void niEraseStep::redo()
{
    for (Target& target : m_targets) {
        niTypes::removeErasedElements(*target.renderer->surface(), target.erased);
        // After removal, the selection from before the erase is replaced by the object type with
        // an empty index list.
        target.renderer->setSelection(iRenderer::SELECT_OBJECT, {});
    }
}

std::size_t niEraseStep::bytes() const
{
    // erased.bytes() includes the member's own size, which sizeof(Target) already counts, so that
    // size is subtracted once per target.
    std::size_t total = sizeof(*this) + m_targets.capacity() * sizeof(Target);
    for (const Target& target : m_targets)
        total += target.erased.bytes() - sizeof(target.erased) + target.selection.capacity() * sizeof(int);
    return total;
}

niSmoothStep::niSmoothStep(std::shared_ptr<niPolySurfRenderer> renderer, niTypes::niIndexRuns places,
                           std::vector<niTypes::niPoint3<float>> positions, NormalExceptions before,
                           NormalExceptions after)
    : niEditStep(_("Smooth Brush").ToStdWstring(), {surfaceOf(*renderer)}), m_renderer(std::move(renderer)),
      m_places(std::move(places)), m_positions(std::move(positions)), m_before(std::move(before)),
      m_after(std::move(after))
{
}

void niSmoothStep::exchange(const NormalExceptions& exceptions)
{
    niTypes::niPolySurface& surface = *m_renderer->surface();
    std::vector<niTypes::niPoint3<float>>& vertices = surface.vertices();
    std::vector<int> listed;
    listed.reserve(m_places.size());
    // Swapping instead of assigning leaves the other state's positions in m_positions, so one
    // exchange routine serves both undo and redo. k is the running place in that array.
    m_places.forEach([&](std::size_t k, int v) {
        std::swap(vertices.at(std::size_t(v)), m_positions[k]);
        listed.push_back(v);
    });
    // Data derived from positions is dropped. Vertex normals are recomputed only when the surface
    // holds exactly one per vertex.
    surface.releaseData(kMovedVerticesStale);
    if (surface.vertexNormals().size() == vertices.size()) {
        // Vertex triangles are built before the normals of the listed vertices are recomputed.
        surface.update(niTypes::niSurface::VERTEX_TRIANGLES);
        recomputeVertexNormals(surface, listed);
        // The surface hands its normals out by exchange only.
        std::vector<niTypes::niPoint3<float>> vertexNormals;
        std::vector<niTypes::niPoint3<float>> triangleNormals;
        surface.swapNormals(vertexNormals, triangleNormals);
        // The exceptions overwrite the recomputed normals with the state's exact values. The
        // second swap hands both arrays back to the surface.
        exceptions.places.forEach(
            [&](std::size_t k, int v) { vertexNormals.at(std::size_t(v)) = exceptions.normals[k]; });
        surface.swapNormals(vertexNormals, triangleNormals);
    }
    // The revision changes last, after positions and normals agree.
    surface.incrementRevision();
}

std::size_t niSmoothStep::bytes() const
{
    return sizeof(*this) + m_places.bytes() + m_positions.capacity() * sizeof(niTypes::niPoint3<float>) +
           m_before.places.bytes() + m_before.normals.capacity() * sizeof(niTypes::niPoint3<float>) +
           m_after.places.bytes() + m_after.normals.capacity() * sizeof(niTypes::niPoint3<float>);
}

niTransformStep::niTransformStep(std::vector<Target> targets)
    : niEditStep(_("Move/Rotate/Scale").ToStdWstring(), surfacesOf(targets)), m_targets(std::move(targets))
{
}

void niTransformStep::undo()
{
    for (const Target& target : m_targets)
        target.renderer->setTransform(target.before);
}

void niTransformStep::redo()
{
    for (const Target& target : m_targets)
        target.renderer->setTransform(target.after);
}

std::size_t niTransformStep::bytes() const
{
    // Only the target array is counted; the shared renderers are not.
    return sizeof(*this) + m_targets.capacity() * sizeof(Target);
}

} // namespace niControls
