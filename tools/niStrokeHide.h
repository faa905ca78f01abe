#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"
#include "image/niImage.h"

#include <vector>

namespace niControls {

// Where a screen stroke lies and how a surface is seen: what hideUnderStroke needs.
struct StrokeView
{
    // One byte per stroke pixel, top row first, 1 where painted; maskWidth x maskHeight pixels
    // whose top-left pixel is at window position (originX, originY).
    const std::vector<unsigned char>* mask = nullptr;
    int maskWidth = 0;
    int maskHeight = 0;
    int originX = 0;
    int originY = 0;
    // Projection x model-view x the surface's transform, and its inverse.
    niTypes::niMatrix4d matrix;
    niTypes::niMatrix4d inverse;
    int viewportWidth = 0;
    int viewportHeight = 0;
    // The scene's window depths (viewport size, top row first) when only what is visible is
    // erased; null erases through the surfaces.
    const niTypes::niImage<float>* depth = nullptr;
};

// Distance in model units within which a point counts as the visible surface.
constexpr double kStrokeDepthTolerance = 2.0;

// Hides (visibility 0) every triangle of which a corner or the centroid falls on a painted pixel
// of the stroke and, with a depth picture, is the surface seen there; then hides every vertex
// whose triangles are all hidden (vertices of no triangle stay). The masks hold one entry per
// triangle and per vertex. Returns the number of triangles newly hidden.
std::size_t hideUnderStroke(const StrokeView& view, const std::vector<niTypes::niPoint3<float>>& vertices,
                            const std::vector<niTypes::niPoint3<int>>& triangles,
                            std::vector<unsigned char>& triangleVisible,
                            std::vector<unsigned char>& vertexVisible);

// Hides every vertex used only by hidden triangles; vertices of no triangle are left alone.
void hideVerticesOfHiddenTriangles(const std::vector<niTypes::niPoint3<int>>& triangles,
                                   const std::vector<unsigned char>& triangleVisible,
                                   std::vector<unsigned char>& vertexVisible);

} // namespace niControls
