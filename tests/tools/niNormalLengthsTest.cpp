/*
 * Checks normalLengths, which gives each vertex the mean length of the edges it has in each
 * triangle that uses it. An edge shared by two triangles counts once for each of them. A vertex
 * that no triangle uses gets 0, an empty mesh gives an empty result, and any index outside the
 * vertex list, negative ones included, throws out_of_range.
 */
#include "tools/niNormalLengths.h"

#include <gtest/gtest.h>

#include <stdexcept>

using niControls::normalLengths;
using niTypes::niPoint3;

TEST(NormalLengths, MeanOfIncidentEdgesPerVertex)
{
    // Right triangle with legs 3 and 4 and a second triangle sharing the hypotenuse-free edge 0-1.
    const std::vector<niPoint3<float>> vertices{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {3, -4, 0}};
    // Vertex 0 has edges 0-1 = 3 and 0-2 = 4 in the first triangle, and 0-3 = 5 and 0-1 = 3 in the
    // second, so its mean is 15 / 4.
    const std::vector<niPoint3<int>> triangles{{0, 1, 2}, {0, 3, 1}};
    const std::vector<float> lengths = normalLengths(vertices, triangles);
    ASSERT_EQ(lengths.size(), 4u);
    EXPECT_FLOAT_EQ(lengths[0], (3 + 4 + 5 + 3) / 4.0f);
    EXPECT_FLOAT_EQ(lengths[1], (3 + 5 + 4 + 3) / 4.0f);
    // Vertices 2 and 3 lie in one triangle each, so each has two edges: 4 and 5, and 5 and 4.
    EXPECT_FLOAT_EQ(lengths[2], (5 + 4) / 2.0f);
    EXPECT_FLOAT_EQ(lengths[3], (5 + 4) / 2.0f);
}

TEST(NormalLengths, UnusedVertexAndEmptyMesh)
{
    const std::vector<niPoint3<float>> vertices{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {7, 7, 7}};
    // Vertex 3 is in no triangle, so it gets 0 and not a division by zero.
    EXPECT_EQ(normalLengths(vertices, {{0, 1, 2}})[3], 0.0f);
    EXPECT_TRUE(normalLengths({}, {}).empty());
}

TEST(NormalLengths, IndexOutsideVerticesThrows)
{
    const std::vector<niPoint3<float>> vertices{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Both an index one past the end and a negative index are rejected.
    EXPECT_THROW(normalLengths(vertices, {{0, 1, 3}}), std::out_of_range);
    EXPECT_THROW(normalLengths(vertices, {{-1, 1, 2}}), std::out_of_range);
}
