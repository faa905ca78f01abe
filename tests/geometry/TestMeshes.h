#pragma once

#include "geometry/niPolySurface.h"

#include <vector>

// Small meshes for the surface tests.
niTypes::niPolySurface makeSurface(const std::vector<niTypes::niPoint3<float>>& vertices,
                                   const std::vector<niTypes::niPoint3<int>>& triangles);

// A closed, consistently oriented sphere (outward normals): an icosahedron subdivided
// subdivisions times with its vertices pushed onto the sphere of radius.
niTypes::niPolySurface makeSphere(int subdivisions, float radius);
