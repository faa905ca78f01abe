/*
 * Loads and saves surfaces as VRML through niVrml, turning its failures into reason text; a load
 * parses, converts into one or more surfaces and merges them into the target.
 */
#include "formats/niVrmlFile.h"

#include "formats/detail/niFailWith.h"
#include "formats/detail/niSurfaceFill.h"
#include "formats/detail/niVrml.h"
#include "geometry/niPolySurface.h"

namespace niTypes {

bool loadVRML(niPolySurface& surface, const std::string& path, std::string* reason, niLoadWarnings* warnings)
{
    niVrml vrml;
    vrml.reportTo(warnings);
    std::vector<niPolySurface> surfaces;
    // Conversion runs only after a successful parse; either failure returns the parser's error
    // before the surface is touched.
    if (!vrml.parse(path) || !vrml.convert(path, surfaces))
        return failWith(reason, vrml.error());
    // Every shape reaches the surface: shapes that convert to surfaces of their own are joined.
    if (surfaces.size() == 1)
        takeSurface(surface, surfaces.front());
    else
        combineSurfaces(surface, surfaces);
    return true;
}

bool saveVRML(const niPolySurface& surface, const std::string& path, std::string* reason)
{
    niVrml vrml;
    return vrml.write(path, &surface, 1) || failWith(reason, "the file cannot be written");
}

} // namespace niTypes
