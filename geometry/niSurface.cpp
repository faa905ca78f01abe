/*
 * Frees a surface's base mesh data when a release mask includes BASE.
 */
#include "geometry/niSurface.h"

#include "geometry/niRelease.h"

namespace niTypes {

void niSurface::releaseData(int mask)
{
    if (mask & BASE)
        releaseBase();
}

void niSurface::releaseBase()
{
    release(m_vertices);
    release(m_triangles);
    m_transform.setIdentity();
}

} // namespace niTypes
