/*
 * Checks the 4x4 matrix templates and the 6x6 float matrix through their results: default
 * construction, the translation, rotation and scale factories, negation, products, the upper 3x3
 * block and inversion. Elements are read through one subscript in row-major order, so indices 3, 7
 * and 11 hold the translation column. Inversion is checked both ways: the two-argument invert
 * reports failure as false, and the one-argument form throws std::runtime_error.
 */
#include "geometry/niMatrix4.h"
#include "geometry/niMatrix6f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace niTypes;

namespace {

// Compares each component within an absolute 1e-5, which leaves room for float rounding after a
// trigonometric rotation.
void expectNear(const niPoint3<float>& a, const niPoint3<float>& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

TEST(niMatrix4, NewMatrixIsIdentityWithTranslationColumn)
{
    niMatrix4d m;
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[15], 1.0);
    EXPECT_EQ(m[1], 0.0);
    // In row-major storage, translation (1,2,3) lands in elements 3, 7 and 11, so transforming
    // (1,1,1) gives (2,3,4).
    const auto t = niMatrix4d::translation({1, 2, 3});
    EXPECT_EQ(t[3], 1.0);
    EXPECT_EQ(t[7], 2.0);
    EXPECT_EQ(t[11], 3.0);
    expectNear(t.transform({1, 1, 1}), {2, 3, 4});
}

TEST(niMatrix4, RotationQuarterTurnAboutZ)
{
    expectNear(niMatrix4f::rotation(float(M_PI / 2), {0, 0, 1}).transform({1, 0, 0}), {0, 1, 0});
    expectNear(niMatrix4d::rotation(M_PI / 2, {0, 0, 1}).transform({1, 0, 0}), {0, 1, 0});
}

TEST(niMatrix4, RotationAndScaleKeepTheirCentre)
{
    const niPoint3<float> centre(1, -2, 3);
    // A rotation or scale built about a centre leaves that centre fixed. Scaling by 2 about
    // (1,-2,3) moves (2,-2,3), which is one unit off in x, to two units off: (3,-2,3).
    expectNear(niMatrix4f::rotation(0.7f, {1, 2, 3}, centre).transform(centre), centre);
    expectNear(niMatrix4d::scale(2.5, centre).transform(centre), centre);
    expectNear(niMatrix4d::scale(2.0, centre).transform({2, -2, 3}), {3, -2, 3});
}

TEST(niMatrix4, NegateAndProduct)
{
    niMatrix4f m = niMatrix4f::translation({1, 2, 3});
    // negate flips every element, including the homogeneous 1 at index 15.
    m.negate();
    EXPECT_EQ(m[15], -1.0f);
    EXPECT_EQ(m[3], -1.0f);
    // The right-hand factor acts first: (1,0,0) rotates to (0,1,0), and the translation then moves
    // it to (1,1,0).
    const auto p = niMatrix4f::translation({1, 0, 0}) * niMatrix4f::rotation(float(M_PI / 2), {0, 0, 1});
    expectNear(p.transform({1, 0, 0}), {1, 1, 0});
    // The 3x3 block is row-major too, so its diagonal sits at 0, 4 and 8.
    const auto block = niMatrix4d::scale(2.0, {0, 0, 0}).upper3x3();
    EXPECT_EQ(block[0], 2.0);
    EXPECT_EQ(block[4], 2.0);
    EXPECT_EQ(block[1], 0.0);
}

TEST(niMatrix6f, InvertsWithRowExchange)
{
    niMatrix6f a;
    // Puts i+2 one column right of the diagonal, wrapping round in the last row. The diagonal is
    // all zero, so inversion cannot succeed without exchanging rows.
    for (int i = 0; i < 6; ++i)
        a(i, (i + 1) % 6) = float(i + 2);
    niMatrix6f inverse;
    ASSERT_TRUE(invert(a, inverse));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            float sum = 0;
            for (int k = 0; k < 6; ++k)
                sum += a(r, k) * inverse(k, c);
            // The product of a and its inverse must match the identity element by element.
            EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 1e-6f);
        }
}

TEST(niMatrix6f, SingularMatrixFails)
{
    niMatrix6f a;
    a.setIdentity();
    // Zeroing one diagonal entry of the identity makes the matrix singular.
    a(0, 0) = 0;
    niMatrix6f inverse;
    EXPECT_FALSE(invert(a, inverse));
    try {
        invert(a);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "niTypes::invert: Try to invert singular matrix");
    }
}
