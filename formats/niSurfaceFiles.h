#pragma once

#include "geometry/niMatrix4.h"

#include <string>

namespace niTypes {

class niLoadWarnings;
class niPolySurface;
struct niPlyFacePicks;

// The surface file formats, named by the file extension.
enum class niSurfaceFormat
{
    Unknown,
    STL,
    PLY,
    OBJ,
    VRML
};

// The text the open flow reports a failed load with, followed by the path.
inline constexpr const char* kCantLoadSurface = "Can't load surface ";

// The format of path by its extension ("stl", "ply", "obj", "wrl", any case).
niSurfaceFormat surfaceFormatOf(const std::string& path);

// Loads path into surface by its extension, with the working folder set to the file's folder
// for the time of the load and restored afterwards. Never throws: any failure, an unknown
// extension included, gives false and, when reason is given, the reason. A failed load leaves
// the surface empty, or unchanged when reading never began. What a successful load had to
// leave out goes to warnings, each kind once.
bool loadSurface(niPolySurface& surface, const std::string& path, std::string* reason = nullptr,
                 niLoadWarnings* warnings = nullptr);

// The same, with only the picked faces of a binary PLY file kept as the PLY loadPLY with picks
// keeps them; other formats are read whole, with picks.picked left unset.
bool loadSurface(niPolySurface& surface, const std::string& path, niPlyFacePicks& picks,
                 std::string* reason = nullptr);

// Saves surface to path by its extension with the save-as options: binary PLY with textures,
// binary STL, OBJ without normals and with textures (MTL file and PNG images beside it), VRML.
// Never throws.
bool saveSurface(const niPolySurface& surface, const std::string& path, std::string* reason = nullptr);

// The same, writing the vertices as placed by placement (vertex normals and triangle normals
// turned with it), so that a surface moved for the view is saved where its file had it. The
// surface is given back unchanged; an identity placement writes exactly what the plain save does.
bool saveSurface(niPolySurface& surface, const std::string& path, const niMatrix4d& placement,
                 std::string* reason = nullptr);

} // namespace niTypes
