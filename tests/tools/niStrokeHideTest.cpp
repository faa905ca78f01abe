#include "tools/niStrokeHide.h"

#include <gtest/gtest.h>

using namespace niControls;
using niTypes::niPoint3;

namespace {

using Mask = std::vector<unsigned char>;

// A 10 x 10 viewport that shows the square [-1, 1]^2 of the x-y plane (the matrix maps x and y
// straight to the view); z is squeezed a hundredfold, so that depth differences are large in
// model units.
class StrokeHide : public testing::Test
{
  protected:
    StrokeHide()
    {
        view.mask = &stroke;
        view.maskWidth = view.maskHeight = kSide;
        view.viewportWidth = view.viewportHeight = kSide;
        view.matrix[10] = 0.01;
        view.inverse[10] = 100.0;
    }

    void paint(int column, int row) { stroke[std::size_t(row * kSide + column)] = 1; }

    static constexpr int kSide = 10;
    Mask stroke = Mask(kSide * kSide, 0);
    StrokeView view;
};

// Two triangles sharing the edge from vertex 0 (pixel (5, 9)) to vertex 1 (pixel (5, 0)): the left
// one reaches out of the view to the left, the right one to the right; their centroids lie at
// pixels (2, 5) and (7, 5), far from every corner.
const std::vector<niPoint3<float>> kVertices{
    {0.0f, -0.9f, 0.0f}, {0.0f, 0.9f, 0.0f}, {-1.74f, -0.54f, 0.0f}, {1.26f, -0.54f, 0.0f}};
const std::vector<niPoint3<int>> kTriangles{{0, 1, 2}, {0, 3, 1}};

} // namespace

TEST_F(StrokeHide, ACentroidUnderTheStrokeHidesItsTriangleAndTheVerticesOnlyItUses)
{
    paint(2, 5);
    Mask triangles(2, 1);
    Mask vertices(4, 1);
    EXPECT_EQ(hideUnderStroke(view, kVertices, kTriangles, triangles, vertices), 1u);
    EXPECT_EQ(triangles, Mask({0, 1}));
    // The shared edge stays with the right triangle; the far left corner goes.
    EXPECT_EQ(vertices, Mask({1, 1, 0, 1}));
}

TEST_F(StrokeHide, ACornerUnderTheStrokeHidesEveryTriangleAroundIt)
{
    paint(5, 0); // vertex 1 at the top
    Mask triangles(2, 1);
    Mask vertices(4, 1);
    EXPECT_EQ(hideUnderStroke(view, kVertices, kTriangles, triangles, vertices), 2u);
    EXPECT_EQ(triangles, Mask({0, 0}));
    EXPECT_EQ(vertices, Mask({0, 0, 0, 0}));
}

TEST_F(StrokeHide, TheStrokeIsPlacedAtItsOrigin)
{
    // A one-pixel stroke picture at window position (7, 5) covers the right centroid.
    Mask single{1};
    view.mask = &single;
    view.maskWidth = view.maskHeight = 1;
    view.originX = 7;
    view.originY = 5;
    Mask triangles(2, 1);
    Mask vertices(4, 1);
    hideUnderStroke(view, kVertices, kTriangles, triangles, vertices);
    EXPECT_EQ(triangles, Mask({1, 0}));
}

TEST_F(StrokeHide, WithADepthPictureOnlyTheSurfaceSeenThereIsHidden)
{
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row)
            paint(column, row);
    niTypes::niImage<float> depth(kSide, kSide, 1, kSide);
    for (int i = 0; i < depth.size; ++i)
        depth.data[i] = 0.5f; // window depth of z = 0
    // Something 50 units in front covers the right half (columns 5 and up), background at the
    // far left column.
    for (int row = 0; row < kSide; ++row) {
        for (int column = 5; column < kSide; ++column)
            depth.row(row)[column] = 0.25f;
        depth.row(row)[0] = 1.0f;
    }
    view.depth = &depth;
    Mask triangles(2, 1);
    Mask vertices(4, 1);
    hideUnderStroke(view, kVertices, kTriangles, triangles, vertices);
    EXPECT_EQ(triangles, Mask({0, 1}));

    // Looking through the surfaces, the covered triangle goes as well.
    view.depth = nullptr;
    hideUnderStroke(view, kVertices, kTriangles, triangles, vertices);
    EXPECT_EQ(triangles, Mask({0, 0}));
}

TEST(HideVerticesOfHiddenTriangles, OnlyVerticesWhoseTrianglesAreAllHiddenGo)
{
    Mask vertices(5, 1);
    // Vertex 4 belongs to no triangle and stays.
    hideVerticesOfHiddenTriangles(kTriangles, Mask({1, 0}), vertices);
    EXPECT_EQ(vertices, Mask({1, 1, 1, 0, 1}));
}
