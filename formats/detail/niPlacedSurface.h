#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"

#include <vector>

namespace niTypes {

class niPolySurface;

// Gives a writer the surface as placed by a matrix, for as long as this object lives: the
// vertices are replaced by placed copies, and the vertex and triangle normals by copies turned
// with the matrix's linear part (left as they are when that part is the identity). The
// surface's own arrays come back when it goes, on every path. An identity placement changes
// nothing at all.
class niPlacedSurface
{
  public:
    niPlacedSurface(niPolySurface& surface, const niMatrix4d& placement);
    ~niPlacedSurface();

    niPlacedSurface(const niPlacedSurface&) = delete;
    niPlacedSurface& operator=(const niPlacedSurface&) = delete;

  private:
    void swapArrays();

    niPolySurface& m_surface;
    bool m_placed = false;
    bool m_normalsTurned = false;
    std::vector<niPoint3<float>> m_vertices;
    std::vector<niPoint3<float>> m_vertexNormals;
    std::vector<niPoint3<float>> m_triangleNormals;
};

} // namespace niTypes
