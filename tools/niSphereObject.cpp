/*
 * Builds and draws the translucent brush sphere. sphereGeometry grows the mesh outwards from the
 * equator one polar step at a time, adding an upper ring and a lower ring and joining each to the
 * previous ring of its own hemisphere. build puts that mesh into a new surface, derives its
 * normals and areas, and places it with a translation. Drawing is the base renderer's pass
 * followed by a full draw under the depth state set here.
 */
#include "tools/niSphereObject.h"

#include "geometry/niMatrix4.h"
#include "geometry/niPolySurface.h"

#include <GL/gl.h>
#include <cmath>
#include <memory>

using niTypes::niPoint3;

namespace niControls {

namespace {

using Ring = std::vector<int>;

// Appends ring d of the hemisphere whose heights have sign side and returns its vertex indices.
Ring appendRing(std::vector<niPoint3<float>>& vertices, float radius, int slices, int d, int ringSteps,
                float side)
{
    // The polar angle grows from 0 at the equator, at full radius and height 0, to a quarter turn
    // at d == ringSteps. There ringRadius is about 0 and the ring is the single pole vertex.
    const float polar = static_cast<float>(d) * 1.5707964f / static_cast<float>(ringSteps);
    const float ringRadius = std::cos(polar) * radius;
    const float z = side * (radius * std::sin(polar));
    const int count = d == ringSteps ? 1 : slices;
    Ring ring;
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 6.2831855f / static_cast<float>(slices);
        ring.push_back(static_cast<int>(vertices.size()));
        vertices.emplace_back(std::cos(angle) * ringRadius, std::sin(angle) * ringRadius, z);
    }
    return ring;
}

// The triangles between ring current and the previous ring of the same hemisphere; a ring of
// one vertex is a pole and gets a fan.
void joinRings(std::vector<niPoint3<int>>& triangles, const Ring& previous, const Ring& current, bool upper)
{
    const int slices = static_cast<int>(previous.size());
    const bool pole = current.size() == 1;
    for (int g = 0; g < slices; ++g) {
        // l wraps the last segment back to the first vertex, which closes the ring.
        const int l = (g + 1) % slices;
        const int cg = pole ? current[0] : current[g];
        // The hemispheres take opposite corner orders because their heights have opposite signs;
        // using one order for both would turn one half inwards.
        if (upper) {
            triangles.emplace_back(previous[l], cg, previous[g]);
            if (!pole)
                triangles.emplace_back(previous[l], current[l], cg);
        } else {
            triangles.emplace_back(previous[g], cg, previous[l]);
            if (!pole)
                triangles.emplace_back(cg, current[l], previous[l]);
        }
    }
}

} // namespace

niSphereObject::niSphereObject()
{
    setObjectKind(KIND_SPHERE);
}

bool niSphereObject::sphereGeometry(float radius, int slices, int rings,
                                    std::vector<niPoint3<float>>& vertices,
                                    std::vector<niPoint3<int>>& triangles)
{
    // rings counts both hemispheres and is halved rounding down, so 4 and 5 give the same sphere.
    // With 8 slices and 4 rings there are 8 equator vertices, 16 at step 1 and 2 poles, 26 in all,
    // and 32 + 16 = 48 triangles.
    const int ringSteps = rings / 2;
    if (slices < 3 || ringSteps < 1)
        return false;
    vertices.clear();
    triangles.clear();
    const Ring equator = appendRing(vertices, radius, slices, 0, ringSteps, 1.0f);
    Ring upper = equator;
    Ring lower = equator;
    for (int d = 1; d <= ringSteps; ++d) {
        Ring nextUpper = appendRing(vertices, radius, slices, d, ringSteps, 1.0f);
        Ring nextLower = appendRing(vertices, radius, slices, d, ringSteps, -1.0f);
        joinRings(triangles, upper, nextUpper, true);
        joinRings(triangles, lower, nextLower, false);
        upper = std::move(nextUpper);
        lower = std::move(nextLower);
    }
    return true;
}

bool niSphereObject::build(float radius, int slices, int rings, const niPoint3<float>& position)
{
    auto sphere = std::make_shared<niTypes::niPolySurface>();
    if (!sphereGeometry(radius, slices, rings, sphere->vertices(), sphere->triangles()))
        return false;
    constexpr int kDerived = niTypes::niSurface::VERTEX_NORMALS | niTypes::niSurface::TRIANGLE_NORMALS |
                             niTypes::niSurface::TRIANGLE_AREAS;
    sphere->update(kDerived, kDerived);
    m_radius = radius;
    m_slices = slices;
    m_rings = rings;
    m_position = position;
    setSurfaceRandomColour(sphere, L"");
    // Only the three translation entries are written; the others stay as the default-constructed
    // matrix has them.
    niTypes::niMatrix4d translation;
    translation[3] = position.x;
    translation[7] = position.y;
    translation[11] = position.z;
    setTransform(translation);
    return true;
}

void niSphereObject::render(RenderContext& context)
{
    if (!isRenderable())
        return;
    niPolySurfRenderer::render(context);
    drawFull(hasSelection());
}

void niSphereObject::applyDepthState(RenderContext& context)
{
    // While depth writes are on, GL_LEQUAL lets the second pass in render draw fragments at
    // exactly the depth the first pass stored.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(context.sceneComplete ? GL_TRUE : GL_FALSE);
}

} // namespace niControls
