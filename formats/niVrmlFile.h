#pragma once

#include <string>

namespace niTypes {

class niLoadWarnings;
class niPolySurface;

// Reads a VRML 2.0 file and makes the surface the first surface its shapes convert into.
// False, with the reason when reason is given, for a file that cannot be parsed or holds no
// usable shape; the surface changes only on success.
bool loadVRML(niPolySurface& surface, const std::string& path, std::string* reason = nullptr,
              niLoadWarnings* warnings = nullptr);

// Writes the surface as a VRML 2.0 document, its texture images as PNG files beside it.
bool saveVRML(const niPolySurface& surface, const std::string& path, std::string* reason = nullptr);

} // namespace niTypes
