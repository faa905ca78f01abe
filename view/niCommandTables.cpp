#include "view/niCommandTables.h"

namespace niControls {

const std::vector<niCommandDescription>& cameraCommands()
{
    static const std::vector<niCommandDescription> table{
        {CAMERA_HOME, "Camera: Home", "Move camera to home position"},
        {CAMERA_PERSPECTIVE, "Camera: Perspective", "Set perspective projection camera"},
        {CAMERA_ORTHO, "Camera: Ortho", "Set ortho projection camera"},
        {CAMERA_PROJECTION_GET, "Camera: Projection get", "Get projection camera: Perspective or Ortho"},
    };
    return table;
}

const std::vector<niCommandDescription>& renderCommands()
{
    static const std::vector<niCommandDescription> table{
        {CMD_RENDER_SOLID, "Render: Solid", "Set render mode as Solid"},
        {CMD_RENDER_WIRE, "Render: Wire", "Set render mode as Wire"},
        {CMD_RENDER_WIRE_OVER_SOLID, "Render: WireOverSolid", "Set render mode as Wire over Solid"},
        {CMD_RENDER_VERTEX, "Render: Vertex", "Set render mode as Vertex"},
        {CMD_RENDER_GET, "Render: Render get", "Get render mode: Solid, Wire or Vertex"},
        {CMD_TEXTURE_ON, "Render: Texture on", "Set texture render as enable"},
        {CMD_TEXTURE_OFF, "Render: Texture off", "Set texture render as disable"},
        {CMD_TEXTURE_GET, "Render: Texture get", "Get texture render state: 1 - on, 0 - off"},
        {CMD_LIGHT_ON, "Render: Light on", "Set light render as enable"},
        {CMD_LIGHT_OFF, "Render: Light off", "Set light render as disable"},
        {CMD_LIGHT_GET, "Render: Light get", "Get light state: 1 - on, 0 - off"},
        {CMD_SHADE_SMOOTH, "Render: Smooth", "Set shade mode as Smooth"},
        {CMD_SHADE_FLAT, "Render: Flat", "Set shade mode Flat"},
        {CMD_SHADE_GET, "Render: Shade get", "Get shade mode: Smooth or Flat"},
        {CMD_BACKFACE_SHOW, "Render: BackfaceShow", "Set backface render state as Show"},
        {CMD_BACKFACE_CULL, "Render: BackfaceCull", "Set backface render state as Cull"},
        {CMD_BACKFACE_BLACK, "Render: BackfaceBlack", "Set backface render state as Black"},
        {CMD_BACKFACE_GET, "Render: Backface get", "Get backface render state"},
        {CMD_WIRE_OVER_SOLID_ON, "Render: WireOverSolid on",
         "Set render feature state for \"wire over solid\" as enable"},
        {CMD_WIRE_OVER_SOLID_OFF, "Render: WireOverSolid off",
         "Set render feature state for \"wire over solid\" as disable"},
        {CMD_WIRE_OVER_SOLID_GET, "Render: WireOverSolid get",
         "Get render feature state for \"wire over solid\""},
        {CMD_NORMALS_ON, "Render: NormalsForVertex on",
         "Set render feature state for \"normals for vertex\" as enable"},
        {CMD_NORMALS_OFF, "Render: NormalsForVertex off",
         "Set render feature state for \"normals for vertex\" as disable"},
        {CMD_NORMALS_GET, "Render: NormalsForVertex get",
         "Get render feature state for \"normals for vertex\""},
        {CMD_BOUNDARY_ON, "Render: BoundaryLine on",
         "Set render feature state for \"boundary line\" as enable"},
        {CMD_BOUNDARY_OFF, "Render: BoundaryLine off",
         "Set render feature state for \"boundary line\" as disable"},
        {CMD_BOUNDARY_GET, "Render: BoundaryLine get", "Get render feature state for \"boundary line\""},
    };
    return table;
}

const std::vector<niCommandDescription>& selectorCommands()
{
    static const std::vector<niCommandDescription> table{
        {SELECTOR_RECT, "Selector: rect", "Set selection type mode as rectangle"},
        {SELECTOR_PAINT, "Selector: paint", "Set selection type mode as paint"},
        {SELECTOR_GET_TYPE, "Selector: get type", "Get selection type mode (paint(1) or rectangle(2))"},
    };
    return table;
}

const std::vector<niCommandDescription>& transformToolCommands()
{
    static const std::vector<niCommandDescription> table{
        {0, "Manipulator: Transform", "Manipulator \"Transform\" activate"},
    };
    return table;
}

const std::vector<niCommandDescription>& smoothToolCommands()
{
    static const std::vector<niCommandDescription> table{
        {0, "Manipulator: Smooth", "Manipulator \"Smooth\" activate"},
    };
    return table;
}

const std::vector<niCommandDescription>& eraseToolCommands()
{
    static const std::vector<niCommandDescription> table{
        {ERASE_ACTIVATE, "Manipulator: Erase", "Manipulator \"Erase\" activate"},
        {ERASE_MODE_CIRCLE, "Manipulator: Erase set mode circle", "Manipulator \"Erase\" set mode circle"},
        {ERASE_MODE_SPHERE, "Manipulator: Erase set mode sphere", "Manipulator \"Erase\" set mode sphere"},
        {ERASE_GET_MODE, "Manipulator: Erase get mode", "Manipulator \"Erase\" get mode"},
    };
    return table;
}

} // namespace niControls
