#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"

#include <array>
#include <cstddef>
#include <vector>

namespace niControls {

class VisibilityFilter;

// Finds on the processor the points and triangles that OpenGL's selection mode reports as hits:
// those that keep a part after clipping against the view volume -w <= x, y, z <= w of the clip
// matrix (projection x model-view x object transform, usually under a pick matrix). Each vertex
// gets one byte: six bits tell which clip planes it lies beyond, two remember its visibility
// once asked, so a pick needs one byte per vertex beyond its results.
class niClipPick
{
  public:
    niClipPick(const niTypes::niMatrix4d& clipMatrix, const std::vector<niTypes::niPoint3<float>>& vertices);

    // The projection and model-view matrices of the GL state times transform.
    static niTypes::niMatrix4d currentClipMatrix(const niTypes::niMatrix4d& transform);

    bool pointHit(std::size_t vertex) const { return (codes[vertex] & kOutside) == 0; }
    bool triangleHit(const niTypes::niPoint3<int>& triangle) const;
    // Whether the vertex, moved by transform into the world, passes the filter; asked once per vertex.
    bool visible(std::size_t vertex, const niTypes::niMatrix4d& transform, const VisibilityFilter& filter);

  private:
    static constexpr unsigned char kOutside = 0x3F;
    static constexpr unsigned char kVisibilityKnown = 0x40;
    static constexpr unsigned char kVisible = 0x80;

    std::array<double, 4> clip(std::size_t vertex) const;
    bool clippedTriangleRemains(const niTypes::niPoint3<int>& triangle) const;

    niTypes::niMatrix4d matrix;
    const std::vector<niTypes::niPoint3<float>>& vertices;
    std::vector<unsigned char> codes;
};

} // namespace niControls
