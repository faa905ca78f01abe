/*
 * Tests the niPoint3 free functions and the arc-cosine approximation. It covers the packed x, y, z
 * layout, normalize on tiny input, the isZero tolerance, and cross, dot, mean and length. A mean
 * over millions of points far from the origin checks that the sum keeps its precision.
 * angleFromCosine is compared with std::acos within the tolerance its approximation allows.
 */
#include "geometry/niPoint3.h"
#include "geometry/niAngle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace niTypes;

TEST(niPoint3, IsPacked)
{
    std::vector<niPoint3<float>> points{{1, 2, 3}, {4, 5, 6}};
    // Each point is three floats with no padding, so raw[3] is the second point's x.
    const float* raw = &points[0].x;
    EXPECT_EQ(raw[3], 4.0f);
    EXPECT_EQ(raw[5], 6.0f);
}

TEST(niPoint3, NormalizeLeavesTinyPointsUnchanged)
{
    // Points too short to normalise, here zero and 1e-30 in x, come back unchanged rather than
    // divided by a near-zero length.
    for (const niPoint3<float> p : {niPoint3<float>(0, 0, 0), niPoint3<float>(1e-30f, 0, 0)}) {
        niPoint3<float> q = p;
        normalize(q);
        EXPECT_EQ(q, p);
    }
    niPoint3<float> p(3, 0, 4);
    normalize(p);
    EXPECT_FLOAT_EQ(p.x, 0.6f);
    EXPECT_FLOAT_EQ(p.z, 0.8f);
}

TEST(niPoint3, IsZeroTolerance)
{
    // A component of 1e-8 still counts as zero; 2e-7 does not.
    EXPECT_TRUE(isZero({1e-8f, -1e-8f, 0}));
    EXPECT_FALSE(isZero({2e-7f, 0, 0}));
}

TEST(niPoint3, CrossDotMean)
{
    EXPECT_EQ(cross({1, 0, 0}, {0, 1, 0}), niPoint3<float>(0, 0, 1));
    EXPECT_EQ(dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_EQ(mean({{0, 0, 0}, {2, 4, 6}}), niPoint3<float>(1, 2, 3));
    EXPECT_FLOAT_EQ(length({2, 3, 6}), 7.0f);
}

// A scan of millions of points far from the origin: a running sum in single precision stops
// growing, and a split over threads must give the same mean as one pass.
TEST(niPoint3, MeanOfManyPointsFarFromTheOrigin)
{
    for (const std::size_t count : {std::size_t{5}, std::size_t{1} << 21}) {
        // The z offsets of -1 and +1 cancel in pairs. With 5 points the last one keeps z = 0.25,
        // so the exact mean is the base point for both counts.
        std::vector<niPoint3<float>> points(count, {1e6f + 0.5f, -3e6f, 0.25f});
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            points[i].z -= 1.0f;
            points[i + 1].z += 1.0f;
        }
        EXPECT_EQ(mean(points), niPoint3<float>(1e6f + 0.5f, -3e6f, 0.25f)) << count << " points";
    }
}

TEST(niAngle, FollowsArcCosine)
{
    EXPECT_NEAR(angleFromCosine(0.0f), M_PI / 2, 1e-4);
    for (float c : {0.99f, 0.7071f, 0.5f, 0.0f, -0.5f})
        EXPECT_NEAR(angleFromCosine(c), std::acos(c), 3e-3) << c;
    EXPECT_NEAR(angleFromCosine(1.0f), 0.0f, 1e-3);
}
