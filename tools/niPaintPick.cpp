/*
 * Finds the elements of a surface that a brush stroke covers: each corner of each shown triangle
 * is projected through the view matrix times the surface transform into the mask, and the pixel it
 * lands on decides. With a visibility filter, the corner's world position must also pass the
 * filter. A byte per vertex caches each answer, so a corner shared by many triangles is projected
 * and filtered once. The result holds one byte per element of the chosen selection type.
 */
#include "tools/niPaintPick.h"

#include "tools/VisibilityFilter.h"
#include "tools/niPolySurfRenderer.h"

#include <cmath>

namespace niControls {

using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// Bits of the per-vertex cache: kKnown is set once the vertex has been tested, and kPainted holds
// the answer.
constexpr unsigned char kKnown = 1;
constexpr unsigned char kPainted = 2;

// Whether the vertex lands on a painted pixel of the mask, by the pixel rule of the visibility
// filter: column (x + 1) w / 2, row h - 1 - (y + 1) h / 2, truncated.
bool onMask(const niPoint3<float>& p, const niMatrix4d& m, const niTypes::niImage<unsigned char>& mask)
{
    // m is read row by row as m[4 * row + col], so c is the clip-space position m · (x, y, z, 1).
    double c[4];
    for (int row = 0; row < 4; ++row)
        c[row] = m[4 * row] * p.x + m[4 * row + 1] * p.y + m[4 * row + 2] * p.z + m[4 * row + 3];
    // A point at or behind the eye has w <= 0, and dividing by it would mirror the point onto the
    // screen.
    if (c[3] <= 0.0)
        return false;
    // Example: with a width of 640, x/w = 0 gives column 320, and x/w = 1 gives 640, which the
    // range test rejects.
    const double column = std::floor((c[0] / c[3] + 1.0) * mask.width / 2.0);
    const double fromBottom = std::floor((c[1] / c[3] + 1.0) * mask.height / 2.0);
    // Written as a negation so that a NaN coordinate, which fails every comparison, is rejected
    // too.
    if (!(column >= 0 && column < mask.width && fromBottom >= 0 && fromBottom < mask.height))
        return false;
    // The mask stores the top row first, but fromBottom counts from the bottom, so the row is
    // flipped.
    const int row = mask.height - 1 - static_cast<int>(fromBottom);
    // Rows are rowLength elements apart in data.
    return mask.data[static_cast<std::size_t>(row) * mask.rowLength + static_cast<std::size_t>(column)] != 0;
}

} // namespace

std::vector<unsigned char> paintedElements(const niPolySurfRenderer& renderer, int selectionType,
                                           const niTypes::niImage<unsigned char>& mask,
                                           const niMatrix4d& viewMatrix, const VisibilityFilter* filter)
{
    const auto& surface = renderer.surface();
    // No surface, an empty mask or an unsupported type gives an empty vector. surface() waits for
    // any pending normals job first.
    if (!surface || mask.empty() ||
        (selectionType != iRenderer::SELECT_OBJECT && selectionType != iRenderer::SELECT_POLYGON &&
         selectionType != iRenderer::SELECT_VERTEX))
        return {};
    const auto& vertices = surface->vertices();
    const auto& triangles = surface->triangles();
    const niMatrix4d& transform = surface->transform();
    // viewMatrix lacks the surface transform, so the transform is applied first, on the right.
    const niMatrix4d matrix = viewMatrix * transform;
    // One byte per vertex remembers whether it was painted once it has been asked.
    std::vector<unsigned char> state(vertices.size(), 0);
    // state.at throws std::out_of_range for a corner index outside the vertex list.
    const auto painted = [&](int index) {
        const auto v = static_cast<std::size_t>(index);
        unsigned char& s = state.at(v);
        if (!(s & kKnown)) {
            const bool hit = onMask(vertices[v], matrix, mask) &&
                             (!filter || filter->isVisible(transform.transform(vertices[v])));
            s = static_cast<unsigned char>(kKnown | (hit ? kPainted : 0));
        }
        return (s & kPainted) != 0;
    };
    std::vector<unsigned char> elements(selectionType == iRenderer::SELECT_OBJECT    ? 1
                                        : selectionType == iRenderer::SELECT_POLYGON ? triangles.size()
                                                                                     : vertices.size(),
                                        0);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const niPoint3<int>& t = triangles[i];
        // The || short-circuits, so corners after the first painted one are not tested.
        if (renderer.isTriangleHidden(i) || !(painted(t.x) || painted(t.y) || painted(t.z)))
            continue;
        if (selectionType == iRenderer::SELECT_OBJECT) {
            // One painted triangle is enough for the object, so the scan stops.
            elements[0] = 1;
            break;
        }
        if (selectionType == iRenderer::SELECT_POLYGON) {
            elements[i] = 1;
            continue;
        }
        // In vertex mode all three corners are marked, including corners that were not painted
        // themselves.
        for (int k = 0; k < 3; ++k)
            elements[static_cast<std::size_t>(t[k])] = 1;
    }
    return elements;
}

} // namespace niControls
