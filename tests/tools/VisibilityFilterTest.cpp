/*
 * Checks VisibilityFilter, which takes a depth picture, its size and the projection x model-view
 * matrix, then tells whether a world point lies on the visible surface: near the stored depth,
 * inside the picture and not on background. Tiny pictures and identity or scale matrices keep the
 * device coordinates easy to work out by hand.
 */
#include "tools/VisibilityFilter.h"

#include <gtest/gtest.h>

using niControls::VisibilityFilter;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// With the identity as projection x model-view, world coordinates are device coordinates and
// window depth d lies at z = 2d - 1.
VisibilityFilter filterWithTopRowEmpty()
{
    const int width = 4;
    const int height = 4;
    std::vector<float> depth(width * height, 0.5f);
    for (int x = 0; x < width; ++x)
        depth[x] = 1.0f;
    VisibilityFilter filter;
    EXPECT_TRUE(filter.assign(depth, width, height, niMatrix4d()));
    return filter;
}

} // namespace

TEST(VisibilityFilter, PointsNearTheDepthPictureAreVisible)
{
    const VisibilityFilter filter = filterWithTopRowEmpty();
    EXPECT_TRUE(filter.isVisible(niPoint3<float>(0.1f, -0.2f, 0.0f)));
    EXPECT_TRUE(filter.isVisible(niPoint3<float>(0.1f, -0.2f, 1.9f)));
    EXPECT_FALSE(filter.isVisible(niPoint3<float>(0.1f, -0.2f, -2.5f)));
}

TEST(VisibilityFilter, BackgroundAndOutsideAreNotVisible)
{
    const VisibilityFilter filter = filterWithTopRowEmpty();
    EXPECT_FALSE(filter.isVisible(niPoint3<float>(0.0f, 0.9f, 0.0f))) << "the top row is background";
    EXPECT_TRUE(filter.isVisible(niPoint3<float>(0.0f, -0.9f, 0.0f)));
    EXPECT_FALSE(filter.isVisible(niPoint3<float>(1.5f, 0.0f, 0.0f)));
    EXPECT_FALSE(filter.isVisible(niPoint3<float>(0.0f, -1.01f, 0.0f)));
}

TEST(VisibilityFilter, ScaledMatrixIsInvertedForTheDistance)
{
    niMatrix4d scale;
    // This matrix takes (3, 3, 1.5) to device (0.3, 0.3, 0.15). The stored depth 0.5 sits at world
    // z = 0, so the two points lie 1.5 and 2.5 from it in world units.
    scale[0] = scale[5] = scale[10] = 0.1;
    VisibilityFilter filter;
    ASSERT_TRUE(filter.assign(std::vector<float>(4, 0.5f), 2, 2, scale));
    EXPECT_TRUE(filter.isVisible(niPoint3<float>(3.0f, 3.0f, 1.5f)));
    EXPECT_FALSE(filter.isVisible(niPoint3<float>(3.0f, 3.0f, 2.5f)));
}

TEST(VisibilityFilter, RefusesBadInput)
{
    VisibilityFilter filter;
    // Three values cannot fill a 2 x 2 picture, and the all-zero matrix has no inverse. With no
    // assign accepted, the point below is reported as not visible.
    EXPECT_FALSE(filter.assign(std::vector<float>(3, 0.5f), 2, 2, niMatrix4d()));
    niMatrix4d singular;
    singular.fill(0.0);
    EXPECT_FALSE(filter.assign(std::vector<float>(4, 0.5f), 2, 2, singular));
    EXPECT_FALSE(filter.isVisible(niPoint3<float>(0.0f, 0.0f, 0.0f)));
}
