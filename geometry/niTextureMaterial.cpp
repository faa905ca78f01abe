/*
 * Answers the triangle count and triangle lookups of a texture material, and empties it.
 */
#include "geometry/niTextureMaterial.h"

#include "geometry/niCheckedIndex.h"
#include "geometry/niRelease.h"
#include "geometry/niTextureSurface.h"

namespace niTypes {

int niTextureMaterial::triangleCount() const
{
    // A material that covers all triangles takes its count from the owning surface, or 0 when it
    // has none.
    if (m_coversAll)
        return m_owner ? int(m_owner->triangles().size()) : 0;
    return int(triangles.size());
}

const niPoint3<int>& niTextureMaterial::triangle(int j) const
{
    if (j < 0 || j >= triangleCount())
        throwInvalidSubscript();
    const std::vector<niPoint3<int>>& surfaceTriangles = m_owner->triangles();
    // Position j is the triangle index itself when the material covers all; otherwise it is looked
    // up in the listed triangles.
    return checkedAt(surfaceTriangles, m_coversAll ? j : triangles[std::size_t(j)]);
}

void niTextureMaterial::clear()
{
    release(triangles);
    release(indices);
    release(coordinates);
    projection = niMatrix34f();
    image.reset();
}

} // namespace niTypes
