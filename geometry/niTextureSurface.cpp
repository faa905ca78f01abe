/*
 * Keeps texture materials tied to the surface that holds them and derives the per-triangle
 * material table. Copying points every material's owner at the new surface. rebuildTriangleTable
 * must run before rebuildUntexturedTriangles, which reads the table.
 */
#include "geometry/niTextureSurface.h"

#include "geometry/niCheckedIndex.h"
#include "geometry/niRelease.h"

namespace niTypes {

niTextureSurface::niTextureSurface() : m_wholeTexture(this, true), m_untextured(this, false) {}

// With virtual inheritance, the niSurface(other) initializer takes effect only when this class is
// the most derived one; otherwise the most derived class constructs the base.
niTextureSurface::niTextureSurface(const niTextureSurface& other)
    : niSurface(other), m_wholeTexture(this, true), m_untextured(this, false)
{
    copyTextures(other);
}

niTextureSurface& niTextureSurface::operator=(const niTextureSurface& other)
{
    if (this != &other) {
        niSurface::operator=(other);
        copyTextures(other);
    }
    return *this;
}

void niTextureSurface::copyTextures(const niTextureSurface& other)
{
    m_wholeTexture = other.m_wholeTexture;
    m_materials = other.m_materials;
    m_triangleTable = other.m_triangleTable;
    m_untextured = other.m_untextured;
    // The member copies above also copied the source's owner pointers, so each one is pointed back
    // at this surface.
    m_wholeTexture.m_owner = this;
    m_untextured.m_owner = this;
    for (niTextureMaterial& material : m_materials)
        material.m_owner = this;
}

void niTextureSurface::releaseData(int mask)
{
    if (mask & TEXTURES)
        releaseTextures();
    niSurface::releaseData(mask);
}

niTextureMaterial& niTextureSurface::addMaterial()
{
    return m_materials.emplace_back(this, false);
}

bool niTextureSurface::hasWholeTexture() const
{
    return !m_wholeTexture.triangles.empty() || !m_wholeTexture.coordinates.empty();
}

void niTextureSurface::rebuildTriangleTable()
{
    release(m_triangleTable);
    // Fresh default entries have material -1, so triangles that no material lists end up
    // untextured, and later materials overwrite earlier ones.
    m_triangleTable.resize(triangles().size());
    for (std::size_t i = 0; i < m_materials.size(); ++i) {
        const std::vector<int>& listed = m_materials[i].triangles;
        for (std::size_t j = 0; j < listed.size(); ++j)
            checkedAt(m_triangleTable, listed[j]) = TriangleEntry{int(i), int(j)};
    }
}

void niTextureSurface::rebuildUntexturedTriangles()
{
    std::vector<int>& untextured = m_untextured.triangles;
    untextured.clear();
    for (std::size_t t = 0; t < m_triangleTable.size(); ++t)
        if (m_triangleTable[t].material < 0)
            untextured.push_back(int(t));
}

int niTextureSurface::updateTextures(int, int)
{
    return 0;
}

void niTextureSurface::releaseTextures()
{
    m_wholeTexture.clear();
    release(m_materials);
    release(m_triangleTable);
    m_untextured.clear();
}

} // namespace niTypes
