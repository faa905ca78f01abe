/*
 * Tests the matrix helpers against GL's conventions. Frustum and ortho must send the corners of
 * their volumes to the corners of the unit cube, and lookAt must move the eye to the origin,
 * looking down negative z. Projecting to a window and unprojecting must round-trip a point through
 * a viewport, and inverting must undo a placement while refusing a singular matrix. The ndc helper
 * reads element 4r+c as row r, column c, applies the matrix to the point with w = 1 and divides by
 * the resulting w.
 */
#include "view/glMatrices.h"

#include <gtest/gtest.h>

#include <cmath>

using niControls::frustumMatrix;
using niControls::lookAtMatrix;
using niControls::orthoMatrix;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// The normalised device coordinates of p.
niPoint3<double> ndc(const niMatrix4d& m, const niPoint3<double>& p)
{
    // c[3] is the clip-space w. For a frustum point at z = -10, w comes out as 10.
    double c[4];
    for (int r = 0; r < 4; ++r)
        c[r] = m[4 * r] * p.x + m[4 * r + 1] * p.y + m[4 * r + 2] * p.z + m[4 * r + 3];
    // Perspective divide: the three clip coordinates are divided by w.
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

void expectNear(const niPoint3<double>& actual, const niPoint3<double>& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(GLMatrices, FrustumMapsTheCornersOfTheNearAndFarPlanesToTheUnitCube)
{
    // Near plane corners (-2,-1,-10) and (3,4,-10) go to (-1,-1,-1) and (1,1,-1). At the far plane
    // everything scales by far/near = 10, so (30,40,-100) is the top-right far corner and maps to
    // (1,1,1).
    const niMatrix4d m = frustumMatrix(-2, 3, -1, 4, 10, 100);
    expectNear(ndc(m, {-2, -1, -10}), {-1, -1, -1});
    expectNear(ndc(m, {3, 4, -10}), {1, 1, -1});
    expectNear(ndc(m, {30, 40, -100}), {1, 1, 1});
}

TEST(GLMatrices, OrthoMapsTheVolumeToTheUnitCube)
{
    const niMatrix4d m = orthoMatrix(-160, 160, -120, 120, -10000, 10000);
    // The near value is -10000, so eye z = +10000 sits on the near plane and maps to NDC z = -1. z
    // = -10000 lies on the far plane and maps to +1.
    expectNear(ndc(m, {-160, -120, 10000}), {-1, -1, -1});
    expectNear(ndc(m, {160, 120, -10000}), {1, 1, 1});
}

TEST(GLMatrices, LookAtPutsTheEyeAtTheOriginAndTheTargetOnTheNegativeZAxis)
{
    const niPoint3<float> eye(100, 200, 300), target(10, 20, 30), up(0, 0, 1);
    const niMatrix4d m = lookAtMatrix(eye, target, up);
    const niPoint3<float> atEye = m.transform(eye);
    const niPoint3<float> atTarget = m.transform(target);
    // lookAt only rotates and translates, so the target keeps its distance from the eye and must
    // land at z = -distance.
    const double distance = niTypes::length(target - eye);
    EXPECT_NEAR(niTypes::length(atEye), 0, 1e-3);
    EXPECT_NEAR(atTarget.x, 0, 1e-3);
    EXPECT_NEAR(atTarget.y, 0, 1e-3);
    EXPECT_NEAR(atTarget.z, -distance, 1e-3);
    // The up direction ends up in the upper half of the view.
    EXPECT_GT(m.transform(eye + up * 10.0f).y, 0);
}

TEST(GLMatrices, ProjectAndUnprojectUseTheGLLayout)
{
    // The eye sits on the z axis looking at the origin, so the origin projects to the viewport
    // centre (160,120).
    const niMatrix4d modelView = lookAtMatrix({0, 0, 1500}, {0, 0, 0}, {0, 1, 0});
    const niMatrix4d projection = frustumMatrix(-4, 4, -3, 3, 10, 10000);
    const std::array<int, 4> viewport{0, 0, 320, 240};
    const auto centre = niControls::projectToWindow({0, 0, 0}, modelView, projection, viewport);
    EXPECT_NEAR(centre.x, 160, 1e-9);
    EXPECT_NEAR(centre.y, 120, 1e-9);
    const auto right = niControls::projectToWindow({15, 0, 0}, modelView, projection, viewport);
    EXPECT_GT(right.x, 160);
    // Unprojecting uses the window depth that projectToWindow returned, so the round trip recovers
    // the original point to 1e-6.
    expectNear(niControls::unprojectFromWindow(right, modelView, projection, viewport), {15, 0, 0}, 1e-6);
    expectNear(niControls::unprojectFromWindow(
                   niControls::projectToWindow({1, 2, 3}, modelView, projection, viewport), modelView,
                   projection, viewport),
               {1, 2, 3}, 1e-6);
}

TEST(GLMatrices, InvertingUndoesAPlacementAndRefusesASingularMatrix)
{
    niMatrix4d placed = niMatrix4d::rotation(0.7, niPoint3<float>(0.0f, 0.6f, 0.8f)) *
                        niMatrix4d::scale(2.5, niPoint3<float>(1.0f, 2.0f, 3.0f));
    placed.setTranslation(niPoint3<float>(-4.0f, 5.0f, 6.0f));
    niMatrix4d inverse;
    ASSERT_TRUE(niControls::invertMatrix(placed, inverse));
    const niMatrix4d product = inverse * placed;
    // i % 5 == 0 picks the diagonal elements 0, 5, 10 and 15, which must be 1. All others must be
    // 0.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0 : 0.0, 1e-12) << "element " << i;

    niMatrix4d flat;
    // Element 10 is the third diagonal entry; with it zeroed the test expects invertMatrix to
    // report failure.
    flat[10] = 0.0;
    EXPECT_FALSE(niControls::invertMatrix(flat, inverse));
}
