#pragma once

#include "geometry/niBox3f.h"
#include "geometry/niPoint3.h"
#include "tools/OctreeGrid.h"

#include <vector>

namespace niControls {

// Answers which points lie within a distance of a point, and follows points as they move. It
// keeps a copy of the positions and files each point index under its grid cell; the grid spans
// the points' bounding box plus one unit, cut into 2^levels cubic cells per axis.
class PointOctree
{
  public:
    using Point = niTypes::niPoint3<float>;

    // Files points under cells of wantedCellSize to twice that (half the smallest power of two
    // of cells per axis that makes the cells no larger than wantedCellSize, and at least two).
    // Throws std::invalid_argument when wantedCellSize is not a positive number and
    // std::out_of_range for a point with a coordinate that is not a finite number.
    void build(const std::vector<Point>& points, float wantedCellSize);
    // out := the indices of the stored points closer than r to p (strictly), in cell order
    // then filing order.
    void pointsInSphere(const Point& p, float r, std::vector<int>& out) const;
    // Moves the listed points (indices beyond the stored points are skipped) to their entries
    // of newPositions, which must hold one position per stored point. False when the sizes
    // differ or a point is not filed where its stored position says. The bounding box stays,
    // so a point moved outside the grid throws std::out_of_range.
    bool movePoints(const std::vector<Point>& newPositions, const std::vector<int>& indices);

    float cellSize() const { return extent() / static_cast<float>(m_grid.resolution()); }
    const niTypes::niBox3f& boundingBox() const { return m_box; }
    const OctreeGrid& grid() const { return m_grid; }
    const std::vector<Point>& points() const { return m_points; }
    void clear();

    // The cell of p; coordinates far outside the grid saturate, they are never inside it.
    OctreeGrid::Cell cellOf(const Point& p) const;

  private:
    float extent() const;

    niTypes::niBox3f m_box;
    OctreeGrid m_grid;
    std::vector<Point> m_points;
};

} // namespace niControls
