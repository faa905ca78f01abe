#pragma once

#include "Viewer3d/Utils/iColourBank.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"

#include <memory>
#include <string>

namespace niTypes {
class niPolySurface;
}

namespace niControls {
class niPolySurfRenderer;
}

namespace Zantor::Viewer3d::Gui::Widgets {

// One loaded surface of the surface list, in list order.
struct SurfaceEntry
{
    std::shared_ptr<niTypes::niPolySurface> surface;
    Utils::Colour uniqueColour{{0, 0, 0}};
    // The file name without folder and extension, as the list shows it.
    std::wstring name;
    // The file the surface was opened from or last saved to; empty when there is none.
    std::wstring path;
    // The format of the file the surface was opened from, which Save as proposes.
    niTypes::niSurfaceFormat format = niTypes::niSurfaceFormat::Unknown;
    // The mean of the vertex positions, once computed.
    niTypes::niPoint3<float> centre;
    bool centreValid = false;
    // Takes the surface's coordinates back to those of its file (the move to the origin made
    // when it was opened); "Save as" writes the file's coordinates, after the surface's own
    // transform has placed it.
    niTypes::niMatrix4d filePlacement;
    // The renderer's id in the view's renderer collection.
    int viewId = -1;
    std::shared_ptr<niControls::niPolySurfRenderer> renderer;
};

} // namespace Zantor::Viewer3d::Gui::Widgets
