#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace niTypes {

class niLoadWarnings;
class niPolySurface;

// Loads a PLY file (ASCII, or binary of either byte order) into surface, then the texture
// images beside it. Returns false, with the reason when reason is given, for a file that
// cannot be read or holds an inconsistent surface; the surface is then left empty when
// reading had begun to fill it, unchanged otherwise. Throws std::runtime_error
// "unknown ply file format" for a format keyword other than the three known ones. What a
// successful load leaves out (elements not read, missing images) goes to warnings.
bool loadPLY(niPolySurface& surface, const std::string& path, std::string* reason = nullptr,
             niLoadWarnings* warnings = nullptr);

// The faces a caller keeps of a binary PLY file, chosen before the faces are read.
struct niPlyFacePicks
{
    // From the face count of the header, the faces to keep as increasing face indices.
    std::function<std::vector<std::size_t>(std::size_t faceCount)> choose;
    // Set by the load: whether only the picked faces' triangles were kept. ASCII files, files
    // with per-face properties besides the index list and files with "multi_texture_face"
    // (whose "tn" numbers the triangles of every face) are read whole.
    bool picked = false;
    // Set by the load: whether every face had three corners and no strip added triangles, so
    // that face i of the file is triangle i of the whole surface.
    bool facesAreTriangles = false;
};

// Loads a PLY file as loadPLY does, but, when picks.picked comes back set, with only the
// triangles of the picked faces (quadrilaterals and polygons split as loadPLY splits them),
// in face order. The vertices are read in full, and every face is still read and checked: a
// file loadPLY fails on fails here with the same reason.
bool loadPLY(niPolySurface& surface, const std::string& path, niPlyFacePicks& picks,
             std::string* reason = nullptr);

// Saves surface as PLY (binary little endian or ASCII), removes stale texture images beside
// the file and, when writeTextures is set, writes the surface's texture images as PNG.
bool savePLY(const niPolySurface& surface, const std::string& path, bool writeTextures,
             bool writeProjectionMatrices, bool binary, std::string* reason = nullptr);

} // namespace niTypes
