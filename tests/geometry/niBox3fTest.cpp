#include "geometry/niBox3f.h"

#include <gtest/gtest.h>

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
