/*
 * Tests the sparse octree cell grid and the point octree built on it. OctreeGrid files integer
 * cells through one node per level: a set flag bit marks a slot that leads to a child node, and a
 * clear one a slot that holds a payload list, as the trace in the filing test shows. PointOctree
 * sizes that grid from the extent of its points and a wanted cell size, answers sphere queries and
 * moves points between cells. Sphere queries are checked against a brute-force scan that uses the
 * same strict distance rule. Error paths are checked by exception type and, for the grid, by exact
 * message.
 */
#include "tools/PointOctree.h"
#include "tools/OctreeGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

using niControls::OctreeGrid;
using niControls::PointOctree;
using Point = PointOctree::Point;
using Cell = OctreeGrid::Cell;

namespace {

// Runs body and returns the message of the exception of type E it throws ("" when none).
template <typename E, typename F> std::string messageOf(F body)
{
    // Only exceptions of type E are caught, and others leave the test. A body that throws nothing
    // yields "", so the comparison against the expected message fails.
    try {
        body();
    } catch (const E& e) {
        return e.what();
    }
    return "";
}

// Brute-force reference that uses the same strict rule: squared distance below r squared. Indices
// come out ascending, so octree results are sorted before they are compared with it.
std::vector<int> linearScan(const std::vector<Point>& points, const Point& p, float r)
{
    std::vector<int> found;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point d = points[i] - p;
        if (d.x * d.x + d.y * d.y + d.z * d.z < r * r)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(OctreeGrid, LevelsBelowOneAreRefused)
{
    OctreeGrid grid;
    for (const int levels : {0, -3}) {
        EXPECT_EQ(messageOf<std::invalid_argument>([&] { grid.setLevels(levels); }),
                  "octet tree level should be greater than zero");
    }
    grid.setLevels(3);
    EXPECT_EQ(grid.resolution(), 8);
}

TEST(OctreeGrid, CellsAreFiledByTheirBitsAndFoundWithoutCreating)
{
    OctreeGrid grid;
    grid.setLevels(2);
    // Looking up a missing cell must not grow the tree, so only the root node exists.
    EXPECT_EQ(grid.findCell(Cell(3, 1, 2)), nullptr);
    EXPECT_EQ(grid.nodes().size(), 1u);

    grid.listForCell(Cell(3, 1, 2), true).push_back(7);
    // Bit 1 of (3, 1, 2) is (1, 0, 1): root slot 5 holds the child node, whose slot for bit 0,
    // (1, 1, 0) = 3, holds payload 1 (payload 0 is the empty sentinel).
    ASSERT_EQ(grid.nodes().size(), 2u);
    EXPECT_EQ(grid.nodes()[0].flags, 1 << 5);
    EXPECT_EQ(grid.nodes()[0].slots[5], 1);
    EXPECT_EQ(grid.nodes()[1].flags, 0);
    EXPECT_EQ(grid.nodes()[1].slots[3], 1);
    ASSERT_EQ(grid.payloads().size(), 2u);
    EXPECT_EQ(grid.payloads()[1].cell, Cell(3, 1, 2));

    // The second call finds the existing list: the values pile up as 7, 9 and no payload is added.
    grid.listForCell(Cell(3, 1, 2), true).push_back(9);
    ASSERT_NE(grid.findCell(Cell(3, 1, 2)), nullptr);
    EXPECT_EQ(*grid.findCell(Cell(3, 1, 2)), (std::vector<int>{7, 9}));
    // (2, 1, 2) shares bit 1, (1, 0, 1), with (3, 1, 2). Its bit 0 is (0, 1, 0), which is slot 2
    // of the child node, and that slot is empty.
    EXPECT_EQ(grid.findCell(Cell(2, 1, 2)), nullptr);
    EXPECT_EQ(grid.payloads().size(), 2u);
}

TEST(OctreeGrid, CellsOutsideTheGridThrow)
{
    OctreeGrid grid;
    grid.setLevels(2);
    // Two levels give 4 cells per axis, so valid coordinates are 0-3. Each cell here breaks one
    // bound, and the failed creating calls leave only the root.
    for (const Cell& cell : {Cell(-1, 0, 0), Cell(0, 4, 0), Cell(0, 0, 4), Cell(0, 0, -5)}) {
        EXPECT_EQ(messageOf<std::out_of_range>([&] { grid.findCell(cell); }), "coordinates are out of range");
        EXPECT_EQ(messageOf<std::out_of_range>([&] { grid.listForCell(cell, true); }),
                  "coordinates are out of range");
    }
    EXPECT_EQ(grid.nodes().size(), 1u);
}

TEST(PointOctree, LevelsFollowTheWantedCellSize)
{
    struct Case
    {
        float span;
        float cellSize;
        int resolution;
        float edge;
    };
    // extent = span + 1; the resolution is the smallest power of two 2^n >= floor(extent / s),
    // halved, and at least 2.
    const Case cases[] = {
        {100, 10, 8, 12.625f},   // ratio 10, n = 4
        {100, 40, 2, 50.5f},     // ratio 2
        {100, 500, 2, 50.5f},    // ratio 0
        {100, 25.25f, 2, 50.5f}, // ratio 4, n = 2
        {1000, 1, 512, 1001.0f / 512},
    };
    for (const Case& c : cases) {
        PointOctree octree;
        // The x side, span, is the longest side of the box. The edge checked below is extent /
        // resolution, as 101 / 8 = 12.625 in the first case.
        octree.build({{0, 0, 0}, {c.span, c.span / 2, 1}}, c.cellSize);
        EXPECT_EQ(octree.grid().resolution(), c.resolution) << c.span << " / " << c.cellSize;
        EXPECT_FLOAT_EQ(octree.cellSize(), c.edge) << c.span << " / " << c.cellSize;
    }
}

TEST(PointOctree, UnusableCellSizesAndPointsAreRefused)
{
    PointOctree octree;
    // Zero, negative, NaN and infinite cell sizes are argument errors. Non-finite coordinates are
    // range errors, wherever they sit in the list.
    for (const float s :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(octree.build({{0, 0, 0}}, s), std::invalid_argument) << s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Point& bad : {Point(nan, 0, 0), Point(0, 0, -std::numeric_limits<float>::infinity())}) {
        EXPECT_THROW(octree.build({{0, 0, 0}, bad, {1, 1, 1}}, 1.0f), std::out_of_range);
        EXPECT_THROW(octree.build({bad, {0, 0, 0}}, 1.0f), std::out_of_range);
    }
}

TEST(PointOctree, SphereQueriesMatchALinearScan)
{
    // A fixed seed gives the same cloud on every run. z is scaled by 0.2, so the box is flat: 100
    // x 100 x 20.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-40.0f, 60.0f);
    std::vector<Point> points(3000);
    for (Point& p : points)
        p = Point(coordinate(random), coordinate(random), coordinate(random) * 0.2f);
    PointOctree octree;
    octree.build(points, 4.0f);

    // Inside, on the border and well outside the box; radii from sub-cell to beyond the box.
    const Point centres[] = {{0, 0, 0}, {60, 60, 12}, {-45, 10, 0}, {300, -200, 50}, points[17]};
    std::vector<int> found;
    for (const Point& p : centres) {
        for (const float r : {0.5f, 3.0f, 9.0f, 31.0f, 500.0f}) {
            // found is reused, so each call must replace its contents rather than add to them.
            octree.pointsInSphere(p, r, found);
            EXPECT_EQ(sorted(found), linearScan(points, p, r)) << p.x << " " << p.y << " r " << r;
        }
    }
    // From any point in the box, a radius of 500 exceeds the box diagonal of about 143, so every
    // point must be found.
    octree.pointsInSphere(points[17], 500.0f, found);
    EXPECT_EQ(found.size(), points.size());
}

TEST(PointOctree, LatticeQueriesOnCellBordersMatchALinearScan)
{
    // Span 15: extent 16 and cells of exactly 2 (8 per axis), so half the lattice points lie
    // on cell borders and many lie exactly at the query radius.
    std::vector<Point> points;
    for (int x = 0; x <= 15; ++x) {
        for (int y = 0; y <= 15; ++y)
            points.emplace_back(static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>((x * y) % 4));
    }
    PointOctree octree;
    octree.build(points, 1.0f);
    ASSERT_EQ(octree.cellSize(), 2.0f);
    std::vector<int> found;
    for (const Point& p : {Point(4, 4, 0), Point(0, 0, 0), Point(15, 15, 1), Point(6, 2, 2)}) {
        // Integer radii around lattice centres put many points at exactly distance r, which the
        // strict comparison leaves out in both the octree and the scan.
        for (const float r : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
            octree.pointsInSphere(p, r, found);
            EXPECT_EQ(sorted(found), linearScan(points, p, r)) << p.x << " " << p.y << " r " << r;
        }
    }
}

TEST(PointOctree, DistancesAreComparedStrictly)
{
    PointOctree octree;
    octree.build({{0, 0, 0}, {3, 0, 0}, {0, 0, 4}}, 1.0f);
    // The 42 shows that the call empties found first. Radius 0 finds not even the point at the
    // centre. Radius 3 leaves out the point at distance 3, and radius 4 takes it but not the point
    // at 4.
    std::vector<int> found{42};
    octree.pointsInSphere({0, 0, 0}, 0.0f, found);
    EXPECT_TRUE(found.empty());
    octree.pointsInSphere({0, 0, 0}, 3.0f, found);
    EXPECT_EQ(found, std::vector<int>{0});
    octree.pointsInSphere({0, 0, 0}, 4.0f, found);
    EXPECT_EQ(sorted(found), (std::vector<int>{0, 1}));
}

TEST(PointOctree, MovingPointsUpdatesTheirCells)
{
    // 101 units at cell size 10: 8 cells of 12.625 per axis.
    const std::vector<Point> points{{0, 0, 0}, {100, 100, 100}, {1, 1, 1}, {50, 50, 50}};
    PointOctree octree;
    // Edges of 12.625 put (0, 0, 0), (1, 1, 1) and (12, 12, 12) in cell 0 on every axis, since 12
    // < 12.625.
    octree.build(points, 10.0f);
    const Cell first = octree.cellOf(points[0]);

    std::vector<Point> moved = points;
    moved[0] = {12, 12, 12}; // same cell as before
    ASSERT_TRUE(octree.movePoints(moved, {0}));
    EXPECT_EQ(octree.cellOf(moved[0]), first);
    EXPECT_EQ(*octree.grid().findCell(first), (std::vector<int>{0, 2}));
    EXPECT_EQ(octree.points()[0], moved[0]);

    moved[2] = {99, 99, 99}; // into the cell of point 1
    moved[3] = {-5, 0, 0};   // not listed: stays where it was
    // Indices 17 and -1 name no point and do not make the call fail. (99, 99, 99) lands in cell 7
    // on each axis, like (100, 100, 100), as 99 / 12.625 is about 7.8.
    ASSERT_TRUE(octree.movePoints(moved, {2, 17, -1}));
    EXPECT_EQ(*octree.grid().findCell(first), std::vector<int>{0});
    EXPECT_EQ(*octree.grid().findCell(octree.cellOf(points[1])), (std::vector<int>{1, 2}));
    EXPECT_EQ(octree.points()[3], points[3]);
    std::vector<int> found;
    octree.pointsInSphere({99, 99, 99}, 0.5f, found);
    EXPECT_EQ(found, std::vector<int>{2});

    EXPECT_FALSE(octree.movePoints({moved[0]}, {0}));
}

TEST(PointOctree, MovingAPointOutOfTheGridThrowsAndKeepsItFiled)
{
    PointOctree octree;
    // Extent 11 at cell size 1 gives 8 cells of 1.375, so x = -50 lies far outside the grid.
    octree.build({{0, 0, 0}, {10, 10, 10}}, 1.0f);
    const Cell cell = octree.cellOf({0, 0, 0});
    EXPECT_THROW(octree.movePoints({{-50, 0, 0}, {10, 10, 10}}, {0}), std::out_of_range);
    EXPECT_EQ(*octree.grid().findCell(cell), std::vector<int>{0});
    EXPECT_EQ(octree.points()[0], Point(0, 0, 0));
}
