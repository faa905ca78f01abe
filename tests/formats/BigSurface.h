#pragma once

#include "geometry/niPolySurface.h"

// A strip surface of 2 * columns vertices and 2 * (columns - 1) triangles with coordinates
// that print long, so that its files span many read buffers of the readers. Its vertices
// appear in index order in its triangles, as a welding reader numbers them.
inline niTypes::niPolySurface bigStrip(int columns)
{
    niTypes::niPolySurface surface;
    auto& vertices = surface.vertices();
    auto& triangles = surface.triangles();
    for (int i = 0; i < columns; ++i) {
        vertices.emplace_back(i / 7.0f, 0.1f * i, 1.0f / (i + 3));
        vertices.emplace_back(i / 7.0f, 1.0f + 0.1f * i, -1.0f / (i + 3));
    }
    for (int i = 0; i + 1 < columns; ++i) {
        triangles.emplace_back(2 * i, 2 * i + 1, 2 * i + 2);
        triangles.emplace_back(2 * i + 1, 2 * i + 3, 2 * i + 2);
    }
    return surface;
}
