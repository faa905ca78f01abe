#pragma once

#include <string>

namespace niTypes {

class niLoadWarnings;
class niPolySurface;

// Wavefront OBJ with its MTL materials: each textured material group becomes a texture
// material of the surface (or the whole-surface texture when one group covers every
// triangle with texture indices equal to the vertex indices). Indices outside the vertices,
// and texture indices outside the coordinates of a textured group, fail the load. The
// surface changes only on success; a failure gives false and, when reason is given, the reason.
bool loadOBJ(niPolySurface& surface, const std::string& path, std::string* reason = nullptr,
             niLoadWarnings* warnings = nullptr);

// Writes vertices, optionally vertex normals, and triangles; with writeTextures and a
// textured surface also one material group per texture, the MTL file and the images as
// PNG files beside the OBJ.
bool saveOBJ(const niPolySurface& surface, const std::string& path, bool writeNormals, bool writeTextures,
             std::string* reason = nullptr);

} // namespace niTypes
