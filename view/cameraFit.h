#pragma once

#include "geometry/niBox3f.h"
#include "geometry/niMatrix4.h"

#include <array>
#include <cstddef>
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
// centre and scales the projection so that the box's projected extent fills the viewport in
// one direction. False, changing nothing, when no renderer has a box or the viewport is empty.
bool fitOrthographic(const std::vector<std::shared_ptr<iRenderer>>& renderers, niTypes::niMatrix4d& modelView,
                     niTypes::niMatrix4d& projection, const std::array<int, 4>& viewport);

// Perspective fit: moves the camera, in passes, until the vertices of the surface renderers
// span the width or the height of the view and are centred in it. False, changing nothing,
// when there is no surface vertex or the viewport is empty. Surfaces of at least
// blockSearchVertices vertices are searched block by block, passing over the blocks that cannot
// hold an extreme; the fit is the same to the bit as that of a search of every vertex
// (blockSearchVertices SIZE_MAX), which tests and benchmarks compare it with.
bool fitPerspective(const std::vector<std::shared_ptr<iRenderer>>& renderers, niTypes::niMatrix4d& modelView,
                    const niTypes::niMatrix4d& projection, const std::array<int, 4>& viewport,
                    std::size_t blockSearchVertices = 1 << 16);

// The sphere around the union of the renderers' boxes, as the distance of its centre in front of
// the camera and its radius; false when no renderer has a box.
bool sceneSphere(const std::vector<std::shared_ptr<iRenderer>>& renderers,
                 const niTypes::niMatrix4d& modelView, double& distance, double& radius);

} // namespace niControls
