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
    // The mean of the vertex positions in the surface's own coordinates, once computed.
    niTypes::niPoint3<float> centre;
    bool centreValid = false;
    // Takes the view's coordinates back to those of the files: the inverse of the move to the
    // origin that the surface's transform got when it was opened. "Save as" writes the surface
    // placed by this after its transform, so an opened surface saved without edits keeps its
    // file's vertex values exactly.
    niTypes::niMatrix4d filePlacement;
    // The renderer's id in the view's renderer collection.
    int viewId = -1;
    std::shared_ptr<niControls::niPolySurfRenderer> renderer;
};

} // namespace Zantor::Viewer3d::Gui::Widgets
