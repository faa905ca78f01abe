/*
 * Declares the command codes and texts the view's listeners understand, and the functions that
 * return each listener's table. Codes are per-listener enums starting at 0, so the same number
 * means different commands in different tables. Texts are shared constants, so senders and tables
 * use the very same strings, because lookup compares whole strings.
 */
#pragma once

#include "view/niCommandDescription.h"

#include <vector>

namespace niControls {

// The command tables of the view's listeners, in the order the listeners list them.

// Codes of the renderer collection's commands.
enum RenderCommand
{
    // Every value is spelled out. CMD_RENDER_WIRE_OVER_SOLID is 26 although its table row is the
    // fourth, so a new code must take the next free number, 27, not a row position.
    CMD_RENDER_SOLID = 0,
    CMD_RENDER_WIRE = 1,
    CMD_RENDER_VERTEX = 2,
    // Get codes ask for a state, and the answer goes into niCommandResults::value.
    CMD_RENDER_GET = 3,
    CMD_TEXTURE_ON = 4,
    CMD_TEXTURE_OFF = 5,
    CMD_TEXTURE_GET = 6,
    CMD_LIGHT_ON = 7,
    CMD_LIGHT_OFF = 8,
    CMD_LIGHT_GET = 9,
    CMD_SHADE_SMOOTH = 10,
    CMD_SHADE_FLAT = 11,
    CMD_SHADE_GET = 12,
    CMD_BACKFACE_SHOW = 13,
    CMD_BACKFACE_CULL = 14,
    CMD_BACKFACE_BLACK = 15,
    CMD_BACKFACE_GET = 16,
    CMD_WIRE_OVER_SOLID_ON = 17,
    CMD_WIRE_OVER_SOLID_OFF = 18,
    CMD_WIRE_OVER_SOLID_GET = 19,
    CMD_NORMALS_ON = 20,
    CMD_NORMALS_OFF = 21,
    CMD_NORMALS_GET = 22,
    CMD_BOUNDARY_ON = 23,
    CMD_BOUNDARY_OFF = 24,
    CMD_BOUNDARY_GET = 25,
    CMD_RENDER_WIRE_OVER_SOLID = 26
};

// Codes of the camera's commands.
enum CameraCommand
{
    // Numbered from 0 like every enum here, so CAMERA_HOME has the same value as CMD_RENDER_SOLID,
    // SELECTOR_RECT and ERASE_ACTIVATE.
    CAMERA_HOME = 0,
    CAMERA_PERSPECTIVE = 1,
    CAMERA_ORTHO = 2,
    CAMERA_PROJECTION_GET = 3
};

// Codes of the selector's commands.
enum SelectorCommand
{
    SELECTOR_RECT = 0,
    SELECTOR_PAINT = 1,
    SELECTOR_GET_TYPE = 2
};

// Codes of the erase tool's commands.
enum EraseCommand
{
    // The erase table's activation row. The transform and smooth tables use a plain 0 for theirs.
    ERASE_ACTIVATE = 0,
    ERASE_MODE_CIRCLE = 1,
    ERASE_MODE_SPHERE = 2,
    ERASE_GET_MODE = 3
};

// The command texts of the tables, for the code that sends them.
constexpr const char* kCameraHomeCommand = "Camera: Home";
constexpr const char* kCameraPerspectiveCommand = "Camera: Perspective";
constexpr const char* kCameraOrthoCommand = "Camera: Ortho";
constexpr const char* kCameraProjectionGetCommand = "Camera: Projection get";

// The "Render: " prefix is part of the text that must match. A missing prefix, different letter
// case or a trailing space finds no row.
constexpr const char* kRenderSolidCommand = "Render: Solid";
constexpr const char* kRenderWireCommand = "Render: Wire";
// A render-mode row of its own, separate from the "Render: WireOverSolid on/off" pair that toggles
// the feature.
constexpr const char* kRenderWireOverSolidCommand = "Render: WireOverSolid";
constexpr const char* kRenderVertexCommand = "Render: Vertex";
constexpr const char* kRenderGetCommand = "Render: Render get";
constexpr const char* kTextureOnCommand = "Render: Texture on";
constexpr const char* kTextureOffCommand = "Render: Texture off";
constexpr const char* kTextureGetCommand = "Render: Texture get";
constexpr const char* kLightOnCommand = "Render: Light on";
constexpr const char* kLightOffCommand = "Render: Light off";
constexpr const char* kLightGetCommand = "Render: Light get";
constexpr const char* kShadeSmoothCommand = "Render: Smooth";
constexpr const char* kShadeFlatCommand = "Render: Flat";
constexpr const char* kShadeGetCommand = "Render: Shade get";
constexpr const char* kBackfaceShowCommand = "Render: BackfaceShow";
constexpr const char* kBackfaceCullCommand = "Render: BackfaceCull";
constexpr const char* kBackfaceBlackCommand = "Render: BackfaceBlack";
constexpr const char* kBackfaceGetCommand = "Render: Backface get";
constexpr const char* kWireOverSolidOnCommand = "Render: WireOverSolid on";
constexpr const char* kWireOverSolidOffCommand = "Render: WireOverSolid off";
constexpr const char* kWireOverSolidGetCommand = "Render: WireOverSolid get";
constexpr const char* kNormalsOnCommand = "Render: NormalsForVertex on";
constexpr const char* kNormalsOffCommand = "Render: NormalsForVertex off";
constexpr const char* kNormalsGetCommand = "Render: NormalsForVertex get";
constexpr const char* kBoundaryOnCommand = "Render: BoundaryLine on";
constexpr const char* kBoundaryOffCommand = "Render: BoundaryLine off";
constexpr const char* kBoundaryGetCommand = "Render: BoundaryLine get";

constexpr const char* kSelectorRectCommand = "Selector: rect";
constexpr const char* kSelectorPaintCommand = "Selector: paint";
constexpr const char* kSelectorGetTypeCommand = "Selector: get type";

// Tool texts share the "Manipulator: " prefix with kManipulatorOffCommand, which is in no table.
constexpr const char* kTransformToolCommand = "Manipulator: Transform";
constexpr const char* kSmoothToolCommand = "Manipulator: Smooth";
constexpr const char* kEraseToolCommand = "Manipulator: Erase";
constexpr const char* kEraseModeCircleCommand = "Manipulator: Erase set mode circle";
constexpr const char* kEraseModeSphereCommand = "Manipulator: Erase set mode sphere";
constexpr const char* kEraseGetModeCommand = "Manipulator: Erase get mode";

// What kRenderGetCommand answers while wire over solid is on; otherwise it answers the
// RenderSettings::RenderMode.
constexpr int kRenderGetWireOverSolid = -2;

// Each returns a reference to a table built on the first call, valid until the program ends.
const std::vector<niCommandDescription>& cameraCommands();
const std::vector<niCommandDescription>& renderCommands();
const std::vector<niCommandDescription>& selectorCommands();
const std::vector<niCommandDescription>& transformToolCommands();
const std::vector<niCommandDescription>& smoothToolCommands();
const std::vector<niCommandDescription>& eraseToolCommands();

// Commands outside the tables: the render window and the manipulator collection handle them.
constexpr const char* kCameraFitCommand = "Camera: Fit";
constexpr const char* kStereoOnCommand = "Render: Stereo on";
constexpr const char* kStereoOffCommand = "Render: Stereo off";
constexpr const char* kManipulatorOffCommand = "Manipulator: Off";

} // namespace niControls
