/*
 * Builds the small surfaces and images that the renderer tests feed in. makeSurface wraps vertex
 * and triangle lists in a new surface, makeGrid lays out a flat regular grid through it, and
 * makeChecker fills a padded image with a two-by-two checker.
 */
#include "TestSurfaces.h"

using niTypes::niPoint3;
using niTypes::niPolySurface;

std::shared_ptr<niPolySurface> makeSurface(const std::vector<niPoint3<float>>& vertices,
                                           const std::vector<niPoint3<int>>& triangles)
{
    auto surface = std::make_shared<niPolySurface>();
    surface->vertices() = vertices;
    surface->triangles() = triangles;
    return surface;
}

std::shared_ptr<niPolySurface> makeGrid(int cells, float half, float z, bool flipped)
{
    std::vector<niPoint3<float>> vertices;
    const float step = 2.0f * half / static_cast<float>(cells);
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            vertices.emplace_back(-half + i * step, -half + j * step, z);
    std::vector<niPoint3<int>> triangles;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // a is the lower-left corner of square (i, j), b is its right neighbour, c is above b
            // and d is above a. With cells 2, square (0, 0) gives 0, 1, 4, 3, and a step of 2 *
            // half / cells. The order a, b, c turns anticlockwise seen from +z, and the flipped
            // order reverses it.
            const int a = j * (cells + 1) + i;
            const int b = a + 1;
            const int c = a + cells + 2;
            const int d = a + cells + 1;
            if (flipped) {
                triangles.emplace_back(a, c, b);
                triangles.emplace_back(a, d, c);
            } else {
                triangles.emplace_back(a, b, c);
                triangles.emplace_back(a, c, d);
            }
        }
    return makeSurface(vertices, triangles);
}

std::shared_ptr<niTypes::niImage<unsigned char>> makeChecker(int block, int channels, int rowPadding)
{
    const int side = 2 * block;
    auto image =
        std::make_shared<niTypes::niImage<unsigned char>>(side, side, channels, side * channels + rowPadding);
    const bool hasAlpha = channels == 2 || channels == 4;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const unsigned char value = ((x / block) + (y / block)) % 2 == 0 ? 255 : 0;
            for (int c = 0; c < channels; ++c)
                image->row(y)[channels * x + c] = hasAlpha && c == channels - 1 ? 255 : value;
        }
    return image;
}
