#include "geometry/niBox3f.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace niTypes;

TEST(niBox3f, BoxOverPoints)
{
    EXPECT_FALSE(boundingBox({}).has_value());
    const auto box = boundingBox({{1, 5, -1}, {-2, 3, 4}, {0, 7, 0}});
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->min, niPoint3<float>(-2, 3, -1));
    EXPECT_EQ(box->max, niPoint3<float>(1, 7, 4));
    EXPECT_EQ(box->centre(), niPoint3<float>(-0.5f, 5, 1.5f));
}

// The box as extend makes it point by point, the reference the fast search must match.
niBox3f pointByPoint(const std::vector<niPoint3<float>>& points)
{
    niBox3f box{points.front(), points.front()};
    for (const auto& p : points)
        box.extend(p);
    return box;
}

bool sameBits(const niPoint3<float>& a, const niPoint3<float>& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sizes below and above the two-thread search, not whole runs of points; extremes placed in the
// last points, and coordinates that are not numbers, which count only in the first point.
TEST(niBox3f, BoxOverManyPointsIsTheBoxPointByPoint)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t count : {std::size_t(7), std::size_t(1001), std::size_t(300'007)}) {
        std::vector<niPoint3<float>> points(count);
        for (std::size_t i = 0; i < count; ++i)
            points[i] = {float(i % 97) - 40.0f, float(i % 89) * 0.5f, -float(i % 83)};
        points[count / 2].y = nan;
        points[count - 1] = {-500.0f, 700.0f, 900.0f};
        points[count - 2] = {600.0f, -800.0f, -950.0f};
        for (bool nanFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " points, not a number first: " << nanFirst);
            points[0].z = nanFirst ? nan : 1.0f;
            const niBox3f expected = pointByPoint(points);
            const auto box = boundingBox(points);
            ASSERT_TRUE(box.has_value());
            EXPECT_TRUE(sameBits(box->min, expected.min) && sameBits(box->max, expected.max));
            EXPECT_EQ(box->min.x, -500.0f);
            EXPECT_EQ(box->max.y, 700.0f);
        }
    }
}
