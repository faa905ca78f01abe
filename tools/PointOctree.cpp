#include "tools/PointOctree.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace niControls {

namespace {

// The levels for a grid whose extent / cellSize is ratio: one less than the smallest n with
// 2^n >= ratio, and at least one.
int levelsForRatio(double ratio)
{
    int n = 0;
    while (n <= OctreeGrid::kMaxLevels && std::ldexp(1.0, n) < ratio)
        ++n;
    return std::min(std::max(n - 1, 1), OctreeGrid::kMaxLevels);
}

// v truncated to int; values beyond any grid saturate so they stay outside it.
int saturatedCell(double v)
{
    constexpr double kLimit = 1 << 30;
    if (!(v > -kLimit))
        return -(1 << 30);
    if (!(v < kLimit))
        return 1 << 30;
    return static_cast<int>(v);
}

} // namespace

void PointOctree::clear()
{
    m_box = niTypes::niBox3f{};
    m_grid.setLevels(1);
    m_points.clear();
}

float PointOctree::extent() const
{
    const float dx = m_box.max.x - m_box.min.x;
    const float dy = m_box.max.y - m_box.min.y;
    const float dz = m_box.max.z - m_box.min.z;
    return std::max(dx, std::max(dy, dz)) + 1.0f;
}

OctreeGrid::Cell PointOctree::cellOf(const Point& p) const
{
    const double scale = static_cast<double>(m_grid.resolution()) / extent();
    OctreeGrid::Cell cell;
    for (int axis = 0; axis < 3; ++axis)
        cell[axis] = saturatedCell(static_cast<double>(p[axis] - m_box.min[axis]) * scale);
    return cell;
}

void PointOctree::build(const std::vector<Point>& points, float wantedCellSize)
{
    if (!(wantedCellSize > 0.0f) || !std::isfinite(wantedCellSize))
        throw std::invalid_argument("octet tree cell size should be greater than zero");
    m_box = niTypes::boundingBox(points).value_or(niTypes::niBox3f{});
    m_grid.setLevels(levelsForRatio(std::floor(static_cast<double>(extent()) / wantedCellSize)));
    for (std::size_t i = 0; i < points.size(); ++i)
        m_grid.listForCell(cellOf(points[i]), true).push_back(static_cast<int>(i));
    m_points = points;
}

void PointOctree::pointsInSphere(const Point& p, float r, std::vector<int>& out) const
{
    out.clear();
    if (!(r > 0.0f) || m_points.empty() || !std::isfinite(p.x + p.y + p.z))
        return;
    // Only the cells that the box [p - r, p + r] overlaps, within the grid: a subset of the
    // (2m + 3)^3 cells about p's own cell, m = ceil(resolution * r / extent), and far fewer when
    // the cells are about as large as r. The slack in the reach absorbs the rounding of the
    // float cell coordinates and distances, so no point closer than r is missed.
    const double scale = static_cast<double>(m_grid.resolution()) / extent();
    const double reach = static_cast<double>(r) * 1.0001 + extent() * 1e-6;
    const double last = m_grid.resolution() - 1;
    int lo[3];
    int hi[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double offset = static_cast<double>(p[axis]) - m_box.min[axis];
        const double from = std::max(0.0, std::floor((offset - reach) * scale));
        const double to = std::min(last, std::floor((offset + reach) * scale));
        if (from > to)
            return;
        lo[axis] = static_cast<int>(from);
        hi[axis] = static_cast<int>(to);
    }
    const float r2 = r * r;
    for (int x = lo[0]; x <= hi[0]; ++x) {
        for (int y = lo[1]; y <= hi[1]; ++y) {
            for (int z = lo[2]; z <= hi[2]; ++z) {
                const auto* list = m_grid.findCell(OctreeGrid::Cell(x, y, z));
                if (!list)
                    continue;
                for (const int i : *list) {
                    const Point d = m_points[static_cast<std::size_t>(i)] - p;
                    if (d.x * d.x + d.y * d.y + d.z * d.z < r2)
                        out.push_back(i);
                }
            }
        }
    }
}

bool PointOctree::movePoints(const std::vector<Point>& newPositions, const std::vector<int>& indices)
{
    if (newPositions.size() != m_points.size())
        return false;
    for (const int i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= m_points.size())
            continue;
        const auto index = static_cast<std::size_t>(i);
        const OctreeGrid::Cell from = cellOf(m_points[index]);
        const OctreeGrid::Cell to = cellOf(newPositions[index]);
        // Checked before anything changes, so a point leaving the grid leaves the lists whole.
        m_grid.findCell(to);
        if (!m_grid.findCell(from))
            return false;
        if (from != to) {
            std::vector<int>& oldList = m_grid.listForCell(from, false);
            const auto it = std::find(oldList.begin(), oldList.end(), i);
            if (it == oldList.end())
                return false;
            oldList.erase(it);
            m_grid.listForCell(to, true).push_back(i);
        }
        m_points[index] = newPositions[index];
    }
    return true;
}

} // namespace niControls
