#pragma once

#include "geometry/niBox3f.h"
#include "geometry/niMatrix4.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace niControls {

class iRenderer;

// The union of the renderers' boxes in world coordinates; each box is taken through its
// renderer's transform corner by corner, so that a rotated box stays enclosed. Empty when no
// renderer has a box.
std::optional<niTypes::niBox3f> worldBox(const std::vector<std::shared_ptr<iRenderer>>& renderers);

// Orthographic fit: moves the union of the renderers' boxes onto the line through the viewport
// centre, and back along it when the camera is not in front of the whole box, and scales the
// projection so that the box's projected extent fills the viewport in one direction. False,
// changing nothing, when no renderer has a box or the viewport is empty.
bool fitOrthographic(const std::vector<std::shared_ptr<iRenderer>>& renderers, niTypes::niMatrix4d& modelView,
                     niTypes::niMatrix4d& projection, const std::array<int, 4>& viewport);

// Perspective fit: moves the camera, without turning it, to where the vertices of the surface
// renderers are all inside the view and span its width or its height, centred across the other,
// and all in front of the camera by a margin of their size (nearer than that, the surface is
// shown from farther away). The fit is exact, from one search of every vertex: vertices with a
// coordinate that is not finite are left out. False, changing nothing, when there is no such
// vertex or the viewport is empty.
bool fitPerspective(const std::vector<std::shared_ptr<iRenderer>>& renderers, niTypes::niMatrix4d& modelView,
                    const niTypes::niMatrix4d& projection, const std::array<int, 4>& viewport);

// The sphere around the union of the renderers' boxes, as the distance of its centre in front of
// the camera and its radius, and the distance in front of the camera of the box's nearest
// corner; false when no renderer has a box.
bool sceneSphere(const std::vector<std::shared_ptr<iRenderer>>& renderers,
                 const niTypes::niMatrix4d& modelView, double& distance, double& radius, double& nearest);

} // namespace niControls
