#pragma once

#include "geometry/niPolySurface.h"
#include "image/niImage.h"

#include <memory>
#include <vector>

// Small surfaces for the renderer tests.

std::shared_ptr<niTypes::niPolySurface> makeSurface(const std::vector<niTypes::niPoint3<float>>& vertices,
                                                    const std::vector<niTypes::niPoint3<int>>& triangles);

// A flat grid of cells x cells squares over [-half, half]^2 at height z, two triangles per
// square, facing +z (or -z when flipped). Vertex (i, j) has index j * (cells + 1) + i, i along x;
// square (i, j) holds triangles 2 (j * cells + i) (lower right) and 2 (j * cells + i) + 1.
std::shared_ptr<niTypes::niPolySurface> makeGrid(int cells, float half, float z = 0.0f, bool flipped = false);

// A square image of 2 x 2 blocks of side block pixels, white and black like a chess board (the
// block at the first row and column white), with channels samples per pixel, all of them 255 in
// a white pixel and 0 in a black one except an alpha channel, which is always 255. Rows are
// padded by rowPadding bytes.
std::shared_ptr<niTypes::niImage<unsigned char>> makeChecker(int block, int channels = 3, int rowPadding = 0);
