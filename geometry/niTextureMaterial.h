#pragma once

#include "geometry/niMatrix34f.h"
#include "geometry/niPoint2.h"
#include "geometry/niPoint3.h"
#include "image/niImage.h"

#include <memory>
#include <vector>

namespace niTypes {

class niTextureSurface;

// One texture patch of a surface: the surface triangles it covers, for each of them the
// indices of its three corners' texture coordinates, the coordinates, a 3x4 projection matrix
// and the image. A material that covers all triangles covers them in triangle order and has
// one coordinate per vertex (the triangles' vertex indices index the coordinates too).
class niTextureMaterial
{
  public:
    niTextureMaterial(const niTextureSurface* owner, bool coversAll) : m_owner(owner), m_coversAll(coversAll)
    {
    }

    // Surface triangles covered, in material order (unused when the material covers all).
    std::vector<int> triangles;
    // For the j-th listed triangle, the indices of its corners in coordinates.
    std::vector<niPoint3<int>> indices;
    // Texture coordinates (u in x, v in y).
    std::vector<niPoint2<float>> coordinates;
    niMatrix34f projection;
    // The texture image, shared between copies of the surface; null when there is none.
    std::shared_ptr<niImage<unsigned char>> image;

    const niTextureSurface* owner() const { return m_owner; }
    bool coversAll() const { return m_coversAll; }

    // The surface's triangle count when the material covers all, else the listed count.
    int triangleCount() const;
    // The surface triangle at position j of the material; throws std::out_of_range
    // ("invalid vector<T> subscript") for a position outside the count.
    const niPoint3<int>& triangle(int j) const;

    // Empties the lists and drops the image; the matrix becomes zero.
    void clear();

  private:
    friend class niTextureSurface;

    const niTextureSurface* m_owner;
    bool m_coversAll;
};

} // namespace niTypes
