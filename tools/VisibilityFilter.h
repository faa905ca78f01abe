#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"

#include <vector>

namespace niControls {

// Tells whether a world point is visible in a grabbed depth picture: the point is projected to
// its pixel, the depth there is unprojected again, and the point counts as visible when the two
// lie within the tolerance of each other. Picking uses it to keep only the elements not hidden
// by other geometry.
class VisibilityFilter
{
  public:
    // Distance in model units within which a point counts as the visible surface.
    static constexpr double kTolerance = 2.0;

    // Reads the depth buffer of the current GL viewport and takes projection x model-view from
    // the current GL matrices. False when the viewport is empty.
    bool grab();

    // Takes a depth picture of width x height floats (window depths in [0, 1], top row first)
    // and the projection x model-view matrix it was drawn with. False when the sizes disagree
    // or the matrix cannot be inverted; the filter is then empty and passes nothing.
    bool assign(std::vector<float> depth, int width, int height, const niTypes::niMatrix4d& matrix);

    bool isVisible(const niTypes::niPoint3<float>& point) const;

    int width() const { return m_width; }
    int height() const { return m_height; }

  private:
    std::vector<float> m_depth;
    int m_width = 0;
    int m_height = 0;
    niTypes::niMatrix4d m_matrix;
    niTypes::niMatrix4d m_inverse;
};

} // namespace niControls
