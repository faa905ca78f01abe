/*
 * Builds each listener's command table once, on first call, as a function-local static, and
 * returns a reference to it. Each row pairs a code from the header's enums with the matching text
 * constant and a help line. findCommandCode compares texts exactly and returns the code of the
 * first matching row, so a text should appear only once in a table. A code means something only
 * within its own table.
 */
#include "view/niCommandTables.h"

namespace niControls {

// Camera rows. The get row writes its answer to niCommandResults::value.
const std::vector<niCommandDescription>& cameraCommands()
{
    // A static local is built once, even under concurrent first calls, so the returned reference
    // stays valid until the program ends.
    static const std::vector<niCommandDescription> table{
        {CAMERA_HOME, kCameraHomeCommand, "Move camera to home position"},
        {CAMERA_PERSPECTIVE, kCameraPerspectiveCommand, "Set perspective projection camera"},
        {CAMERA_ORTHO, kCameraOrthoCommand, "Set ortho projection camera"},
        {CAMERA_PROJECTION_GET, kCameraProjectionGetCommand, "Get projection camera: Perspective or Ortho"},
    };
    return table;
}

// Codes here do not follow row order. CMD_RENDER_WIRE_OVER_SOLID is 26 but sits in the fourth row,
// so a code must never be used as a row index.
const std::vector<niCommandDescription>& renderCommands()
{
    // Each setting has one or more set rows followed by a single get row.
    static const std::vector<niCommandDescription> table{
        {CMD_RENDER_SOLID, kRenderSolidCommand, "Set render mode as Solid"},
        {CMD_RENDER_WIRE, kRenderWireCommand, "Set render mode as Wire"},
        {CMD_RENDER_WIRE_OVER_SOLID, kRenderWireOverSolidCommand, "Set render mode as Wire over Solid"},
        {CMD_RENDER_VERTEX, kRenderVertexCommand, "Set render mode as Vertex"},
        {CMD_RENDER_GET, kRenderGetCommand, "Get render mode: Solid, Wire or Vertex"},
        {CMD_TEXTURE_ON, kTextureOnCommand, "Set texture render as enable"},
        {CMD_TEXTURE_OFF, kTextureOffCommand, "Set texture render as disable"},
        {CMD_TEXTURE_GET, kTextureGetCommand, "Get texture render state: 1 - on, 0 - off"},
        {CMD_LIGHT_ON, kLightOnCommand, "Set light render as enable"},
        {CMD_LIGHT_OFF, kLightOffCommand, "Set light render as disable"},
        {CMD_LIGHT_GET, kLightGetCommand, "Get light state: 1 - on, 0 - off"},
        {CMD_SHADE_SMOOTH, kShadeSmoothCommand, "Set shade mode as Smooth"},
        {CMD_SHADE_FLAT, kShadeFlatCommand, "Set shade mode Flat"},
        {CMD_SHADE_GET, kShadeGetCommand, "Get shade mode: Smooth or Flat"},
        {CMD_BACKFACE_SHOW, kBackfaceShowCommand, "Set backface render state as Show"},
        {CMD_BACKFACE_CULL, kBackfaceCullCommand, "Set backface render state as Cull"},
        {CMD_BACKFACE_BLACK, kBackfaceBlackCommand, "Set backface render state as Black"},
        {CMD_BACKFACE_GET, kBackfaceGetCommand, "Get backface render state"},
        {CMD_WIRE_OVER_SOLID_ON, kWireOverSolidOnCommand,
         "Set render feature state for \"wire over solid\" as enable"},
        {CMD_WIRE_OVER_SOLID_OFF, kWireOverSolidOffCommand,
         "Set render feature state for \"wire over solid\" as disable"},
        {CMD_WIRE_OVER_SOLID_GET, kWireOverSolidGetCommand,
         "Get render feature state for \"wire over solid\""},
        {CMD_NORMALS_ON, kNormalsOnCommand, "Set render feature state for \"normals for vertex\" as enable"},
        {CMD_NORMALS_OFF, kNormalsOffCommand,
         "Set render feature state for \"normals for vertex\" as disable"},
        {CMD_NORMALS_GET, kNormalsGetCommand, "Get render feature state for \"normals for vertex\""},
        {CMD_BOUNDARY_ON, kBoundaryOnCommand, "Set render feature state for \"boundary line\" as enable"},
        {CMD_BOUNDARY_OFF, kBoundaryOffCommand, "Set render feature state for \"boundary line\" as disable"},
        {CMD_BOUNDARY_GET, kBoundaryGetCommand, "Get render feature state for \"boundary line\""},
    };
    return table;
}

// Selector rows switch between rectangle and paint selection; the get row asks which one is
// current.
const std::vector<niCommandDescription>& selectorCommands()
{
    static const std::vector<niCommandDescription> table{
        {SELECTOR_RECT, kSelectorRectCommand, "Set selection type mode as rectangle"},
        {SELECTOR_PAINT, kSelectorPaintCommand, "Set selection type mode as paint"},
        {SELECTOR_GET_TYPE, kSelectorGetTypeCommand, "Get selection type mode (paint(1) or rectangle(2))"},
    };
    return table;
}

// A single row with code 0. The tool's only command activates it, so findCommandCode returns 0 for
// this text and -1 for any other.
const std::vector<niCommandDescription>& transformToolCommands()
{
    static const std::vector<niCommandDescription> table{
        {0, kTransformToolCommand, "Manipulator \"Transform\" activate"},
    };
    return table;
}

// Same layout as the transform table: one activation row with code 0.
const std::vector<niCommandDescription>& smoothToolCommands()
{
    static const std::vector<niCommandDescription> table{
        {0, kSmoothToolCommand, "Manipulator \"Smooth\" activate"},
    };
    return table;
}

// ERASE_ACTIVATE is also 0, like the activation rows of the other tools. Codes are unique only
// within one table.
const std::vector<niCommandDescription>& eraseToolCommands()
{
    static const std::vector<niCommandDescription> table{
        {ERASE_ACTIVATE, kEraseToolCommand, "Manipulator \"Erase\" activate"},
        {ERASE_MODE_CIRCLE, kEraseModeCircleCommand, "Manipulator \"Erase\" set mode circle"},
        {ERASE_MODE_SPHERE, kEraseModeSphereCommand, "Manipulator \"Erase\" set mode sphere"},
        {ERASE_GET_MODE, kEraseGetModeCommand, "Manipulator \"Erase\" get mode"},
    };
    return table;
}

} // namespace niControls
