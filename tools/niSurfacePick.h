#pragma once

#include "geometry/niPoint3.h"

#include <memory>
#include <vector>

namespace niControls {

class iRenderer;
class niRenderWindow;
class niViewCamera;

// The surface point under a window pixel found on the processor, from the surfaces' triangles:
// the nearest place where the ray through the pixel meets a shown triangle. It answers as the
// depth of the complete scene would, whatever the progressive drawing has reached, without
// drawing anything.
struct niSurfacePick
{
    // The world point under window pixel (x, y counted from the top) on the shown triangles of
    // the surface renderers among renderers, placed by each renderer's transform; false when the
    // ray meets none.
    static bool pick(const std::vector<std::shared_ptr<iRenderer>>& renderers, const niViewCamera& camera,
                     int x, int y, niTypes::niPoint3<float>& world);
    // The point under the pixel for a tool working on the surfaces of renderers: read from the
    // depth of the finished scene when the view has one, else picked on the triangles.
    static bool pointUnder(niRenderWindow& window, const std::vector<std::shared_ptr<iRenderer>>& renderers,
                           int x, int y, niTypes::niPoint3<float>& world);
};

} // namespace niControls
