#pragma once

#include <string>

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

// Saves surface as PLY (binary little endian or ASCII), removes stale texture images beside
// the file and, when writeTextures is set, writes the surface's texture images as PNG.
bool savePLY(const niPolySurface& surface, const std::string& path, bool writeTextures,
             bool writeProjectionMatrices, bool binary, std::string* reason = nullptr);

} // namespace niTypes
