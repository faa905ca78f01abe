#pragma once

#include "geometry/niSurface.h"
#include "geometry/niTextureMaterial.h"

#include <vector>

namespace niTypes {

// The layer of a surface that carries its texture images and texture coordinates: either one
// whole-surface texture (one coordinate per vertex) or a list of texture materials, each with
// its own triangles, coordinates and image. With materials, a triangle table tells for every
// triangle which material covers it, and the untextured list holds the triangles none covers.
class niTextureSurface : public virtual niSurface
{
  public:
    // The material covering a triangle and the triangle's position in that material's list;
    // material -1 when no material covers it.
    struct TriangleEntry
    {
        int material = -1;
        int position = 0;
    };

    niTextureSurface();
    // Copies every texture record; the copies belong to the new surface, images are shared.
    niTextureSurface(const niTextureSurface& other);
    niTextureSurface& operator=(const niTextureSurface& other);

    // Frees the texture data with TEXTURES, the base data with BASE.
    void releaseData(int mask) override;

    niTextureMaterial& wholeTexture() { return m_wholeTexture; }
    const niTextureMaterial& wholeTexture() const { return m_wholeTexture; }
    std::vector<niTextureMaterial>& materials() { return m_materials; }
    const std::vector<niTextureMaterial>& materials() const { return m_materials; }
    // Appends an empty material that belongs to this surface and returns it.
    niTextureMaterial& addMaterial();

    bool hasWholeTexture() const;
    bool hasMaterials() const { return !m_materials.empty(); }

    const std::vector<TriangleEntry>& triangleTable() const { return m_triangleTable; }
    const niTextureMaterial& untexturedTriangles() const { return m_untextured; }

    // One entry per triangle from the materials' lists; a triangle listed by several materials
    // keeps the last. Throws std::out_of_range for a listed index that is no triangle.
    void rebuildTriangleTable();
    // The triangles whose table entry has no material, in increasing order.
    void rebuildUntexturedTriangles();

  protected:
    // Brings the texture data named by requested (TEXTURES) up to date and returns the bits
    // rebuilt; niPolySurface::update calls it. Texture data is set by the readers, so there
    // is nothing to derive and nothing is rebuilt.
    int updateTextures(int requested, int stale);

    // Frees all texture data.
    void releaseTextures();

  private:
    void copyTextures(const niTextureSurface& other);

    niTextureMaterial m_wholeTexture;
    std::vector<niTextureMaterial> m_materials;
    std::vector<TriangleEntry> m_triangleTable;
    niTextureMaterial m_untextured;
};

} // namespace niTypes
