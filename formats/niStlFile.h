#pragma once

#include <string>

namespace niTypes {

class niLoadWarnings;
class niPolySurface;

// STL files, binary or ASCII (told apart by the file size). Corners with identical
// coordinates are welded into shared vertices. The surface changes only on success; a
// failure gives false and, when reason is given, the reason.
bool loadSTL(niPolySurface& surface, const std::string& path, std::string* reason = nullptr,
             niLoadWarnings* warnings = nullptr);

// Writes the triangles as binary or ASCII STL; false for a surface without vertices and
// triangles (no file is created then) or when the file cannot be written.
bool saveSTL(const niPolySurface& surface, const std::string& path, bool binary,
             std::string* reason = nullptr);

} // namespace niTypes
