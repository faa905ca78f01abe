#pragma once

#include "geometry/niPoint3.h"

namespace niControls {

class niPolySurfRenderer;
class niViewCamera;

// Brush sizes that follow the view: sizes on screen, in pixels, turned into model units at the
// depth of a world point, so that a brush looks alike whatever unit the surface is stored in
// (millimetres, metres, inches) and however near the camera is.
struct niBrushScale
{
    // The smallest brush radius on screen.
    static constexpr float kSmallestPixels = 3.0f;

    // The world length one window pixel spans at the depth of the world point; 0 when the camera
    // has no viewport.
    static float worldPerPixel(const niViewCamera& camera, const niTypes::niPoint3<float>& at);
    // Half the smaller side of the camera's viewport in pixels: the largest brush radius.
    static float halfViewPixels(const niViewCamera& camera);
    // share of the smaller viewport side in world units at the depth of the point.
    static float viewShare(const niViewCamera& camera, const niTypes::niPoint3<float>& at, float share);
    // The world centre of the renderer's surface: its bounding box's centre placed by the
    // renderer's transform; the origin for a renderer without vertices.
    static niTypes::niPoint3<float> surfaceCentre(const niPolySurfRenderer& renderer);
};

} // namespace niControls
