#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"

#include <array>

namespace niControls {

// The handles of the transform tool's gizmo; the numbers are also its GL selection names.
enum TransformHandle
{
    HANDLE_NONE = 0,
    HANDLE_ARROW_X = 1,
    HANDLE_ARROW_Y = 2,
    HANDLE_ARROW_Z = 3,
    HANDLE_CENTRE = 4,
    HANDLE_RING_X = 5,
    HANDLE_RING_Y = 6,
    HANDLE_RING_Z = 7,
    HANDLE_SPHERE = 9,
    HANDLE_SCALE_X = 10,
    HANDLE_SCALE_Y = 11,
    HANDLE_SCALE_Z = 12,
    HANDLE_TRACKBALL = 13
};

enum TransformMode
{
    MODE_NONE = 0,
    MODE_TRANSLATE = 1,
    MODE_ROTATE = 2,
    MODE_SCALE = 3
};

// The world axis a handle works along or around (0 X, 1 Y, 2 Z), or -1 for the centre square,
// the sphere and the trackball.
int handleAxis(int handle);
niTypes::niPoint3<float> worldAxis(int axis);
// The handle of an axis (0 X, 1 Y, 2 Z) in a mode: arrow, ring or scale handle.
int axisHandle(int mode, int axis);

// What the gizmo looks like at one moment.
struct GizmoState
{
    niTypes::niPoint3<float> centre;
    // Pixels per model unit at the centre.
    double pixelScale = 1.0;
    // The radius of the rings and length of the arrows, in pixels.
    int size = 50;
    int mode = MODE_NONE;
    int handle = HANDLE_NONE;
    int hovered = HANDLE_NONE;
    // A locked handle or a pending step draws the whole axis line of the handle in use.
    bool showAxisLine = false;
    bool sceneComplete = false;
    // The ring points of a ring drag, or the sphere points of a trackball drag.
    bool hasDragPoints = false;
    niTypes::niPoint3<float> dragStart;
    niTypes::niPoint3<float> dragCurrent;
};

// Draws the gizmo with the camera's matrices loaded: what the mode and the handle in use show,
// in the handles' colours and line widths, without depth test, texture or light. The GL state
// is as it was afterwards.
void drawGizmo(const GizmoState& state, const niTypes::niMatrix4d& modelView);
// Draws what can be picked in the state's mode, each part under its selection name.
void drawGizmoNames(const GizmoState& state, const niTypes::niMatrix4d& modelView);

// A ring handle and how far its drawn line passes from a window point, in pixels.
struct RingDistance
{
    int handle = HANDLE_NONE;
    double pixels = 0.0;
};
// Rings whose lines pass this near each other's distance from the pointer count as equally near.
constexpr double kRingTiePixels = 2.0;
// The ring whose line on screen passes nearest the window point (x, y counted from the bottom).
// Rings about as near go to the one most open to the viewer: a ring seen edge-on is a line
// through the centre that meets the outline of the ring facing the viewer.
RingDistance nearestRing(const GizmoState& state, const niTypes::niMatrix4d& modelView,
                         const niTypes::niMatrix4d& projection, const std::array<int, 4>& viewport, double x,
                         double y);

} // namespace niControls
