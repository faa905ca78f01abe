/*
 * Builds the meshes the surface tests share: makeSurface wraps given vertex and triangle lists in
 * a surface, and makeSphere refines an icosahedron and projects it onto a sphere. Each subdivision
 * pass splits every triangle into four, sharing one midpoint per edge, and the projection is
 * applied once after the last pass.
 */
#include "TestMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using namespace niTypes;

niPolySurface makeSurface(const std::vector<niPoint3<float>>& vertices,
                          const std::vector<niPoint3<int>>& triangles)
{
    niPolySurface surface;
    surface.vertices() = vertices;
    surface.triangles() = triangles;
    return surface;
}

niPolySurface makeSphere(int subdivisions, float radius)
{
    // g is the golden ratio; the twelve points with coordinates (±1, ±g, 0) in cyclic order are an
    // icosahedron's corners.
    const float g = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<niPoint3<float>> v{{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                                   {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    std::vector<niPoint3<int>> t{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                 {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                 {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                 {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        // Midpoints are keyed by the unordered edge, so the two triangles on an edge reuse one new
        // vertex and the mesh stays closed; one pass gives 12 + 30 = 42 vertices and 80 triangles.
        std::map<std::pair<int, int>, int> middles;
        const auto middle = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            const auto found = middles.find(key);
            if (found != middles.end())
                return found->second;
            v.push_back((v[a] + v[b]) * 0.5f);
            return middles[key] = static_cast<int>(v.size()) - 1;
        };
        std::vector<niPoint3<int>> next;
        for (const auto& tri : t) {
            const int ab = middle(tri.x, tri.y);
            const int bc = middle(tri.y, tri.z);
            const int ca = middle(tri.z, tri.x);
            // The three corner triangles and the middle one keep the parent's winding, so outward
            // orientation carries through every pass.
            next.insert(next.end(), {{tri.x, ab, ca}, {tri.y, bc, ab}, {tri.z, ca, bc}, {ab, bc, ca}});
        }
        t.swap(next);
    }
    // Projection waits until all passes are done; every vertex, midpoints included, is then scaled
    // to length radius.
    for (auto& p : v) {
        normalize(p);
        p *= radius;
    }
    return makeSurface(v, t);
}
