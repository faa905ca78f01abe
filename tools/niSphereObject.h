#pragma once

#include "geometry/niPoint3.h"
#include "tools/niPolySurfRenderer.h"

#include <vector>

namespace niControls {

// A UV sphere drawn as a surface: the brush the surface tools show under the cursor.
class niSphereObject : public niPolySurfRenderer
{
  public:
    niSphereObject();

    // Generates the sphere (see sphereGeometry), hands it to the renderer with a random colour
    // and translates it to position. False, with the previous sphere kept, for fewer than 3
    // slices or fewer than 2 rings.
    bool build(float radius, int slices, int rings, const niTypes::niPoint3<float>& position);

    // The vertices and triangles of a sphere of radius about the origin, into the surface's
    // arrays: the equator ring, then for each step towards the poles the upper ring and the lower
    // ring (the poles are single vertices); the triangles join each ring to the previous ring of
    // its hemisphere, upper hemisphere first within a step, facing outwards. False, with the
    // arrays untouched, for fewer than 3 slices or fewer than 2 rings.
    static bool sphereGeometry(float radius, int slices, int rings,
                               std::vector<niTypes::niPoint3<float>>& vertices,
                               std::vector<niTypes::niPoint3<int>>& triangles);

    // Draws the surface, then once more with the full draw (the second pass lets the
    // translucent brush cover its own far side).
    void render(RenderContext& context) override;
    // Depth test with GL_LEQUAL; depth writes only once the scene is complete, so a brush drawn
    // over an unfinished scene hides nothing drawn after it.
    void applyDepthState(RenderContext& context) override;

    float radius() const { return m_radius; }
    int slices() const { return m_slices; }
    int rings() const { return m_rings; }
    const niTypes::niPoint3<float>& position() const { return m_position; }

  private:
    float m_radius = 0.0f;
    int m_slices = 0;
    int m_rings = 0;
    niTypes::niPoint3<float> m_position;
};

} // namespace niControls
