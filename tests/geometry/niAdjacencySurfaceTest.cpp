/*
 * Checks the adjacency a surface builds from its triangles alone: the triangles around each
 * vertex, each vertex's neighbours, the triangle across each edge, and the boundary flags for
 * vertices and triangles. The Adjacency helper puts the triangles on a surface of zero positions,
 * asks for ADJACENCY_BITS once, and reads each vertex's range through an offsets list. The cases
 * cover open, shared, mismatched and triply shared edges, a closed tetrahedron, an unused vertex,
 * a fan and a subdivided sphere.
 */
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace niTypes;

namespace {

using Triangles = std::vector<niPoint3<int>>;

// A mesh whose adjacency has been built, with its ranges as sorted lists.
struct Adjacency
{
    // The vertex count is the larger of vertexCount and one past the highest index; the default -1
    // lets the indices alone decide. Positions stay zero, since adjacency depends only on indices.
    explicit Adjacency(const Triangles& triangles, int vertexCount = -1)
    {
        int count = vertexCount;
        for (const auto& t : triangles)
            count = std::max({count, t.x + 1, t.y + 1, t.z + 1});
        surface = makeSurface(std::vector<niPoint3<float>>(count, niPoint3<float>()), triangles);
        surface.update(niSurface::ADJACENCY_BITS, 0);
    }

    // Vertex v's entries lie at offsets[v] up to offsets[v + 1] in the flat list, so offsets needs
    // one entry more than there are vertices.
    static std::vector<int> range(const std::vector<int>& offsets, const std::vector<int>& list, int v)
    {
        return {list.begin() + offsets[v], list.begin() + offsets[v + 1]};
    }
    std::vector<int> triangles(int v) const
    {
        return range(surface.vertexTriangleOffsets(), surface.vertexTriangles(), v);
    }
    std::vector<int> neighbours(int v) const
    {
        auto n = range(surface.vertexNeighbourOffsets(), surface.vertexNeighbours(), v);
        // Neighbours are sorted so tests ignore their order; triangles(v) is left as stored, since
        // one test checks that order.
        std::sort(n.begin(), n.end());
        return n;
    }
    niPoint3<int> across(int t) const { return surface.triangleNeighbours()[t]; }
    bool boundaryVertex(int v) const { return surface.boundaryVertices().test(v); }
    bool boundaryTriangle(int t) const { return surface.boundaryTriangles().test(t); }

    niPolySurface surface;
};

} // namespace

TEST(niAdjacencySurface, SingleTriangle)
{
    const Adjacency a({{0, 1, 2}});
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(a.triangles(v), std::vector<int>{0});
        EXPECT_TRUE(a.boundaryVertex(v));
    }
    // Each component is the triangle across one edge, or -1 where the edge is open.
    EXPECT_EQ(a.across(0), niPoint3<int>(-1, -1, -1));
    EXPECT_TRUE(a.boundaryTriangle(0));
    EXPECT_EQ(a.neighbours(0), (std::vector<int>{1, 2}));
    // Each of the three vertices has two neighbours, so the flat list ends at 3 * 2 = 6.
    EXPECT_EQ(a.surface.vertexNeighbourOffsets().back(), 6);
}

TEST(niAdjacencySurface, TwoTrianglesSharingAnEdgeInOppositeDirections)
{
    const Adjacency a({{0, 1, 2}, {2, 1, 3}});
    // Triangle 0's second edge runs 1 -> 2 and triangle 1's first runs 2 -> 1, so the component of
    // an edge follows the order of its starting corner.
    EXPECT_EQ(a.across(0), niPoint3<int>(-1, 1, -1));
    EXPECT_EQ(a.across(1), niPoint3<int>(0, -1, -1));
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE(a.boundaryVertex(v)) << v;
    // Vertex 1 lies in both triangles and lists triangle 1 before triangle 0.
    EXPECT_EQ(a.triangles(1), (std::vector<int>{1, 0})) << "decreasing triangle order";
    EXPECT_EQ(a.neighbours(1), (std::vector<int>{0, 2, 3}));
}

TEST(niAdjacencySurface, InconsistentOrientationLeavesTheEdgeOpen)
{
    // Both triangles run the shared edge 1 -> 2, so neither finds a match across it.
    const Adjacency a({{0, 1, 2}, {1, 2, 3}});
    EXPECT_EQ(a.across(0).y, -1);
    EXPECT_EQ(a.across(1).x, -1);
}

TEST(niAdjacencySurface, EdgeOfThreeTriangles)
{
    // Triangles 1 and 2 both run 2 -> 1, against triangle 0's edge 1 -> 2.
    const Adjacency a({{0, 1, 2}, {2, 1, 3}, {2, 1, 4}});
    // With three triangles on one edge, triangle 0 gets no neighbour there, while triangles 1 and
    // 2 each still name triangle 0.
    EXPECT_EQ(a.across(0).y, -1);
    EXPECT_EQ(a.across(1).x, 0);
    EXPECT_EQ(a.across(2).x, 0);
}

TEST(niAdjacencySurface, ClosedTetrahedron)
{
    const Adjacency a({{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
    for (int t = 0; t < 4; ++t) {
        const niPoint3<int> n = a.across(t);
        EXPECT_TRUE(n.x >= 0 && n.y >= 0 && n.z >= 0) << t;
        EXPECT_FALSE(a.boundaryTriangle(t));
    }
    for (int v = 0; v < 4; ++v) {
        EXPECT_FALSE(a.boundaryVertex(v));
        EXPECT_EQ(a.neighbours(v).size(), 3u);
    }
    // Triangle 0 (0, 2, 1) meets triangle 2 across 0 -> 2, triangle 3 across 2 -> 1 and triangle 1
    // across 1 -> 0.
    EXPECT_EQ(a.across(0), niPoint3<int>(2, 3, 1));
}

TEST(niAdjacencySurface, UnusedVertex)
{
    // vertexCount 4 adds a vertex 3 that no triangle uses; the boundary flags still cover all four
    // vertices.
    const Adjacency a({{0, 1, 2}}, 4);
    EXPECT_TRUE(a.triangles(3).empty());
    EXPECT_TRUE(a.neighbours(3).empty());
    EXPECT_FALSE(a.boundaryVertex(3));
    EXPECT_EQ(a.surface.boundaryVertices().size(), 4u);
}

TEST(niAdjacencySurface, BoundaryTriangleNeedOnlyTouchTheBorder)
{
    // A fan of six triangles around vertex 0 whose outer ring is open; triangle 6 hangs off it.
    Triangles fan;
    // The fan closes around vertex 0, so 0 is inner, while every triangle keeps an open rim edge
    // from i + 1 to the next rim vertex.
    for (int i = 0; i < 6; ++i)
        fan.push_back({0, 1 + i, 1 + (i + 1) % 6});
    const Adjacency a(fan);
    EXPECT_FALSE(a.boundaryVertex(0));
    for (int t = 0; t < 6; ++t)
        EXPECT_TRUE(a.boundaryTriangle(t));
    EXPECT_EQ(a.neighbours(0), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Rim vertex 1 lies in triangles (0, 1, 2) and (0, 6, 1), so its neighbours are 0, 2 and 6.
    EXPECT_EQ(a.neighbours(1), (std::vector<int>{0, 2, 6}))
        << "the border vertex gets the vertex before the open edge";
}

TEST(niAdjacencySurface, SphereIsClosed)
{
    // Two passes give 162 vertices and 320 triangles, with no open edge.
    niPolySurface sphere = makeSphere(2, 1.0f);
    sphere.update(niSurface::ADJACENCY_BITS, 0);
    for (std::size_t v = 0; v < sphere.vertices().size(); ++v)
        EXPECT_FALSE(sphere.boundaryVertices().test(v));
    for (const auto& n : sphere.triangleNeighbours())
        EXPECT_TRUE(n.x >= 0 && n.y >= 0 && n.z >= 0);
}
