/*
 * Checks the static sphere mesh generator and the sphere object's build step. sphereGeometry is
 * run for vertex and triangle counts, for the exact order of vertices and triangles, and for
 * refusal of too few slices or rings; one helper checks that every result is a closed,
 * outward-facing sphere. The object test builds a sphere, checks its surface, parameters and
 * translation-only transform, then shows that a refused build leaves the earlier surface, radius
 * and position in place.
 */
#include "tools/niSphereObject.h"

#include "geometry/niPolySurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

using niControls::iRenderer;
using niControls::niSphereObject;
using niTypes::niPoint3;

namespace {

using Vertices = std::vector<niPoint3<float>>;
using Triangles = std::vector<niPoint3<int>>;

// Every vertex on the sphere, every triangle facing away from the centre, and every directed
// edge matched by its reverse exactly once: a closed, consistently oriented surface.
void expectClosedOutwardSphere(const Vertices& vertices, const Triangles& triangles, float radius)
{
    // The tolerance scales with the radius: at 2.5 a vertex may be off by 2.5e-5.
    for (const auto& v : vertices)
        EXPECT_NEAR(std::sqrt(dot(v, v)), radius, radius * 1e-5f);
    std::map<std::pair<int, int>, int> edges;
    for (const auto& t : triangles) {
        // The cross product of the two edges from t.x follows the triangle's winding; the sum of
        // the corners is three times the centroid, so a positive dot product means the normal
        // points away from the centre at the origin.
        const niPoint3<float> normal = cross(vertices[t.y] - vertices[t.x], vertices[t.z] - vertices[t.x]);
        EXPECT_GT(dot(normal, vertices[t.x] + vertices[t.y] + vertices[t.z]), 0.0f);
        // Each triangle adds its directed edges x→y, y→z and z→x, so a neighbour with matching
        // winding adds the same edge reversed.
        for (int k = 0; k < 3; ++k)
            ++edges[{t[k], t[(k + 1) % 3]}];
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1);
        // A missing reverse means a hole or a flipped neighbour; a count above 1 means two
        // triangles overlap on the same edge.
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
    }
}

} // namespace

TEST(SphereGeometry, CountsAndShape)
{
    struct Case
    {
        int slices;
        int rings;
        std::size_t vertices;
        std::size_t triangles;
    };
    // Traced for 30 x 30: 872 = 29 rings of 30 plus two poles, and 1740 = 28 bands × 30 quads × 2
    // plus 2 × 30 pole-fan triangles; 8 x 4 gives three rings of 8 with one band.
    const Case cases[] = {
        {30, 30, 872, 1740},
        {30, 31, 872, 1740}, // an odd ring count rounds down
        {3, 3, 5, 6},        // equator and two poles: fans only
        {8, 4, 8 + 2 * 8 + 2, 2 * (2 * 8 + 8)},
    };
    for (const Case& c : cases) {
        Vertices vertices;
        Triangles triangles;
        ASSERT_TRUE(niSphereObject::sphereGeometry(2.5f, c.slices, c.rings, vertices, triangles));
        EXPECT_EQ(vertices.size(), c.vertices) << c.slices << " x " << c.rings;
        EXPECT_EQ(triangles.size(), c.triangles) << c.slices << " x " << c.rings;
        expectClosedOutwardSphere(vertices, triangles, 2.5f);
    }
}

TEST(SphereGeometry, VertexAndTriangleOrder)
{
    Vertices vertices;
    Triangles triangles;
    ASSERT_TRUE(niSphereObject::sphereGeometry(1.0f, 30, 30, vertices, triangles));
    // Equator from (1, 0, 0), then each step's upper ring before its lower ring, poles last.
    EXPECT_EQ(vertices[0], niPoint3<float>(1, 0, 0));
    EXPECT_EQ(vertices[0].z, 0.0f);
    EXPECT_GT(vertices[30].z, 0.0f);
    EXPECT_EQ(vertices[60].z, -vertices[30].z);
    EXPECT_EQ(vertices[61].x, vertices[31].x);
    EXPECT_FLOAT_EQ(vertices[870].z, 1.0f);
    EXPECT_FLOAT_EQ(vertices[871].z, -1.0f);
    // Step 1: upper quads from the equator, then lower; the last step's fans close the poles.
    EXPECT_EQ(triangles[0], niPoint3<int>(1, 30, 0));
    EXPECT_EQ(triangles[1], niPoint3<int>(1, 31, 30));
    EXPECT_EQ(triangles[59], niPoint3<int>(0, 30, 59));
    EXPECT_EQ(triangles[60], niPoint3<int>(0, 60, 1));
    EXPECT_EQ(triangles[61], niPoint3<int>(60, 61, 1));
    EXPECT_EQ(triangles[1680], niPoint3<int>(811, 870, 810));
    EXPECT_EQ(triangles[1710], niPoint3<int>(840, 871, 841));

    // With 3 rings no band is made, so the fans meet the equator directly: north pole 4 for
    // triangles 0-3, south pole 5 from triangle 4.
    ASSERT_TRUE(niSphereObject::sphereGeometry(1.0f, 4, 3, vertices, triangles));
    EXPECT_EQ(triangles[0], niPoint3<int>(1, 4, 0));
    EXPECT_EQ(triangles[4], niPoint3<int>(0, 5, 1));
}

TEST(SphereGeometry, TooFewSlicesOrRingsChangeNothing)
{
    // Fewer than 3 slices or fewer than 2 rings, including negatives, are refused; each output
    // starts with one placeholder entry to show a refusal neither clears nor appends.
    const std::pair<int, int> refused[] = {{2, 30}, {30, 1}, {30, 0}, {-3, 30}, {30, -4}};
    for (const auto& [slices, rings] : refused) {
        Vertices vertices{{1, 2, 3}};
        Triangles triangles{{0, 0, 0}};
        EXPECT_FALSE(niSphereObject::sphereGeometry(1.0f, slices, rings, vertices, triangles));
        EXPECT_EQ(vertices.size(), 1u);
        EXPECT_EQ(triangles.size(), 1u);
    }
}

TEST(SphereObject, BuildPlacesTheSphereAndAFailedBuildKeepsIt)
{
    niSphereObject sphere;
    EXPECT_EQ(sphere.getObjectKind(), iRenderer::KIND_SPHERE);
    EXPECT_EQ(sphere.radius(), 0.0f);

    ASSERT_TRUE(sphere.build(4.0f, 30, 30, {1, -2, 3}));
    ASSERT_TRUE(sphere.surface());
    EXPECT_EQ(sphere.surface()->vertices().size(), 872u);
    EXPECT_EQ(sphere.surface()->vertexNormals().size(), 872u);
    EXPECT_EQ(sphere.radius(), 4.0f);
    EXPECT_EQ(sphere.slices(), 30);
    EXPECT_EQ(sphere.rings(), 30);
    EXPECT_EQ(sphere.position(), niPoint3<float>(1, -2, 3));
    // Elements 3, 7 and 11 carry the position; element 0 stays 1, so the radius of 4 lies in the
    // vertices and not in the transform.
    const niTypes::niMatrix4d transform = sphere.getTransform();
    EXPECT_EQ(transform[3], 1.0);
    EXPECT_EQ(transform[7], -2.0);
    EXPECT_EQ(transform[11], 3.0);
    EXPECT_EQ(transform[0], 1.0);
    EXPECT_EQ(transform[1], 0.0);
    EXPECT_TRUE(sphere.getName().empty());

    // A single ring is refused, so the same surface object and the old radius and position must
    // remain.
    const auto* before = sphere.surface().get();
    EXPECT_FALSE(sphere.build(9.0f, 30, 1, {0, 0, 0}));
    EXPECT_EQ(sphere.radius(), 4.0f);
    EXPECT_EQ(sphere.surface().get(), before);
    EXPECT_EQ(sphere.position(), niPoint3<float>(1, -2, 3));
}
