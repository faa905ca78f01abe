/*
 * Draws the transform gizmo with immediate-mode GL and finds which of its handles lies under the
 * pointer. drawGizmo draws what the current mode and handle show, and drawGizmoNames draws the
 * pickable parts under GL selection names. nearestRing decides between rings that a selection pass
 * reports together. A GizmoState snapshot carries the centre, the pixels-per-unit scale and the
 * drag points, and every helper takes it. Sizes are given in pixels and turned into model units
 * through pixelScale, so the gizmo keeps the same size on screen at any zoom.
 */
#include "tools/niTransformGizmo.h"

#include "view/glMatrices.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace niControls {

using niTypes::niPoint3;

namespace {

// kTwoPi and kRingSegments set the angle step of the rings: each ring is a loop of 100 points,
// 2π/100 apart.
constexpr double kTwoPi = 6.283185307179586;
constexpr int kRingSegments = 100;
// The whole-axis guide line reaches this far both ways from the centre, far enough to look endless
// in normal scenes.
constexpr float kAxisLineReach = 10000.0f;
constexpr float kMarkerPixels = 7.0f;

// Lets a unique_ptr free each GLU quadric when a draw call returns, including the early return
// paths.
struct QuadricDeleter
{
    void operator()(GLUquadric* quadric) const { gluDeleteQuadric(quadric); }
};
using Quadric = std::unique_ptr<GLUquadric, QuadricDeleter>;

// A handle is highlighted while it is being dragged or while it is hovered.
bool isActive(const GizmoState& state, int handle)
{
    return state.handle == handle || state.hovered == handle;
}

// Colours by axis: X in red, Y in green, Z in blue, at 0.9 when active and 0.7 otherwise, times
// factor. It needs a handle with an axis, because handleAxis returns -1 for the others and that
// would index rgb[-1].
void setHandleColour(const GizmoState& state, int handle, float factor = 1.0f)
{
    const float value = (isActive(state, handle) ? 0.9f : 0.7f) * factor;
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    rgb[handleAxis(handle)] = value;
    glColor3f(rgb[0], rgb[1], rgb[2]);
}

void setLineWidth(const GizmoState& state, int handle)
{
    glLineWidth(isActive(state, handle) ? 2.0f : 1.0f);
}

// Turns the pixel size into model units. For example, 50 pixels at 10 pixels per unit gives a
// radius of 5 units.
float modelSize(const GizmoState& state)
{
    return float(state.size / state.pixelScale);
}

void vertex(const niPoint3<float>& p)
{
    glVertex3f(p.x, p.y, p.z);
}

// Two unit vectors spanning the plane of a ring about axis.
void ringPlane(int axis, niPoint3<float>& u, niPoint3<float>& v)
{
    // For axis 0 this gives (Y, Z), for 1 (Z, X) and for 2 (X, Y). In each case cross(u, v) is the
    // axis itself, so angles that grow in ringPoint turn positively about the axis.
    u = worldAxis((axis + 1) % 3);
    v = worldAxis((axis + 2) % 3);
}

// Turns the model-view so that +Z, along which GLU builds cylinders, points along axis.
void pointZAlong(int axis)
{
    // +90° about Y carries +Z onto +X and -90° about X carries +Z onto +Y. Z needs no turn.
    if (axis == 0)
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    else if (axis == 1)
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
}

// The arrow (a cone) or the scale handle (a ball) at the end of an axis line.
void drawAxisHandle(const GizmoState& state, int handle, bool names)
{
    const int axis = handleAxis(handle);
    const niPoint3<float> c = state.centre;
    const niPoint3<float> end = c + worldAxis(axis) * modelSize(state);
    // The guide line is drawn only in the visible pass and only for the handle in use. The picking
    // pass leaves it out so it cannot be hit.
    if (!names && state.handle == handle && state.showAxisLine) {
        glLineWidth(1.0f);
        setHandleColour(state, handle, 0.8f);
        glBegin(GL_LINES);
        vertex(c - worldAxis(axis) * kAxisLineReach);
        vertex(c + worldAxis(axis) * kAxisLineReach);
        glEnd();
    }
    setLineWidth(state, handle);
    setHandleColour(state, handle);
    glBegin(GL_LINES);
    vertex(c);
    vertex(end);
    glEnd();
    glPushMatrix();
    glTranslatef(end.x, end.y, end.z);
    // Scaling by 1 / pixelScale makes the cone (radius 5, length 20) and the ball (radius 5) keep
    // a fixed size on screen. pointZAlong comes after the scale so the tip points along the axis.
    const auto pixel = float(1.0 / state.pixelScale);
    glScalef(pixel, pixel, pixel);
    pointZAlong(axis);
    const Quadric quadric(gluNewQuadric());
    // Handles 1 to 3 are the translation arrows; the scale handles get a ball.
    if (handle <= HANDLE_ARROW_Z)
        gluCylinder(quadric.get(), 5.0, 0.0, 20.0, 25, 5);
    else
        gluSphere(quadric.get(), 5.0, 8, 8);
    glPopMatrix();
}

// The square at the centre, drawn in eye space so that it always faces the viewer; filled when
// picked, so that a press inside it hits it.
void drawCentreSquare(const GizmoState& state, const niTypes::niMatrix4d& modelView, bool names)
{
    // Loading identity and translating to the centre's eye position drops the camera rotation, so
    // the square stays parallel to the screen. Its ±6 corners are scaled by 1 / pixelScale.
    const niPoint3<float> eye = modelView.transform(state.centre);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(eye.x, eye.y, eye.z);
    const auto pixel = float(1.0 / state.pixelScale);
    glScalef(pixel, pixel, pixel);
    // In outline mode only the edges would be selectable, so the picking pass fills the square.
    glPolygonMode(GL_FRONT_AND_BACK, names ? GL_FILL : GL_LINE);
    const float value = isActive(state, HANDLE_CENTRE) ? 0.9f : 0.6f;
    glColor3f(0.0f, value, value);
    setLineWidth(state, HANDLE_CENTRE);
    glBegin(GL_QUADS);
    glVertex2f(-6.0f, 6.0f);
    glVertex2f(6.0f, 6.0f);
    glVertex2f(6.0f, -6.0f);
    glVertex2f(-6.0f, -6.0f);
    glEnd();
    // Polygon mode is set back here, because the enclosing attribute push does not cover
    // drawCentreSquare when drawGizmoNames calls it.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopMatrix();
}

niPoint3<float> ringPoint(const GizmoState& state, int axis, double angle)
{
    niPoint3<float> u, v;
    ringPlane(axis, u, v);
    // The ring lies in the plane of u and v, at modelSize from the centre, starting on u at angle
    // 0.
    return state.centre + (u * float(std::cos(angle)) + v * float(std::sin(angle))) * modelSize(state);
}

void drawRing(const GizmoState& state, int handle)
{
    const int axis = handleAxis(handle);
    setLineWidth(state, handle);
    setHandleColour(state, handle);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < kRingSegments; ++i)
        vertex(ringPoint(state, axis, kTwoPi * i / kRingSegments));
    glEnd();
}

void drawSphere(const GizmoState& state, bool names)
{
    glPushMatrix();
    glTranslatef(state.centre.x, state.centre.y, state.centre.z);
    // Blending is enabled only for the visible pass. glDisable below always runs, so the picking
    // pass also leaves blending off.
    if (!names) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.4f, 0.4f, 0.7f, 0.2f);
    }
    const Quadric quadric(gluNewQuadric());
    gluSphere(quadric.get(), modelSize(state), 32, 32);
    glDisable(GL_BLEND);
    glPopMatrix();
}

void drawMarkers(const GizmoState& state)
{
    glPointSize(kMarkerPixels);
    glBegin(GL_POINTS);
    glColor3f(0.0f, 0.0f, 1.0f);
    vertex(state.dragStart);
    glColor3f(0.0f, 1.0f, 0.0f);
    vertex(state.dragCurrent);
    glEnd();
    glPointSize(1.0f);
}

// The direction from the centre towards p within the ring's plane, at the ring's radius.
niPoint3<float> onRing(const GizmoState& state, const niPoint3<float>& p)
{
    // p is expected to lie near the ring's plane. The direction is normalised and scaled to the
    // radius, so a drag point taken inside or outside the ring ends up on it.
    niPoint3<float> direction = p - state.centre;
    niTypes::normalize(direction);
    return state.centre + direction * modelSize(state);
}

// The translucent disc over the ring in use, the two spokes to the drag's points and the sector
// swept between them.
void drawRotationFeedback(const GizmoState& state)
{
    const int axis = handleAxis(state.handle);
    // Unlike the rest of the gizmo, the disc is depth-tested, so surfaces in front of it hide it.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.5f, 0.5f, 0.8f, 0.3f);
    glBegin(GL_TRIANGLE_FAN);
    vertex(state.centre);
    for (int i = 0; i <= kRingSegments; ++i)
        vertex(ringPoint(state, axis, kTwoPi * i / kRingSegments));
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The spokes and the sector need two different drag points; equal points would give a
    // zero-length direction in onRing.
    if (!state.hasDragPoints || state.dragStart == state.dragCurrent)
        return;
    const niPoint3<float> start = onRing(state, state.dragStart);
    const niPoint3<float> current = onRing(state, state.dragCurrent);
    glLineWidth(1.0f);
    glColor3f(0.4f, 0.7f, 0.8f);
    glBegin(GL_LINES);
    vertex(state.centre);
    vertex(start);
    vertex(state.centre);
    vertex(current);
    glEnd();
    if (state.sceneComplete) {
        niPoint3<float> u, v;
        ringPlane(axis, u, v);
        const niPoint3<float> a = start - state.centre;
        const niPoint3<float> b = current - state.centre;
        // from is the start point's angle in the ring's (u, v) frame. sweep is the signed angle
        // from a to b about the axis, between -π and π. Because cross(u, v) is the axis, a
        // positive sweep grows the same angle that ringPoint takes, and the fan runs from start to
        // current.
        const double from = std::atan2(niTypes::dot(a, v), niTypes::dot(a, u));
        const double sweep =
            std::atan2(niTypes::dot(niTypes::cross(a, b), worldAxis(axis)), niTypes::dot(a, b));
        glEnable(GL_BLEND);
        glColor4f(0.5f, 0.5f, 0.8f, 0.3f);
        glBegin(GL_TRIANGLE_FAN);
        vertex(state.centre);
        for (int i = 0; i <= kRingSegments; ++i)
            vertex(ringPoint(state, axis, from + sweep * i / kRingSegments));
        glEnd();
        glDisable(GL_BLEND);
    }
    // The markers are drawn at the points moved onto the ring, not at the raw drag points.
    GizmoState markers = state;
    markers.dragStart = start;
    markers.dragCurrent = current;
    drawMarkers(markers);
}

void drawHandleInUse(const GizmoState& state, const niTypes::niMatrix4d& modelView)
{
    const int handle = state.handle;
    // The trackball shows only its two drag markers while it is in use.
    if (handle == HANDLE_TRACKBALL) {
        if (state.hasDragPoints)
            drawMarkers(state);
        return;
    }
    if (handle == HANDLE_CENTRE) {
        drawCentreSquare(state, modelView, false);
        return;
    }
    if (state.mode == MODE_ROTATE) {
        drawRing(state, handle);
        // The rotation's axis is also shown as the translation arrow of the same axis.
        drawAxisHandle(state, axisHandle(MODE_TRANSLATE, handleAxis(handle)), false);
        drawRotationFeedback(state);
        return;
    }
    drawAxisHandle(state, handle, false);
}

void drawIdle(const GizmoState& state, const niTypes::niMatrix4d& modelView)
{
    switch (state.mode) {
    case MODE_TRANSLATE:
        for (int handle = HANDLE_ARROW_X; handle <= HANDLE_ARROW_Z; ++handle)
            drawAxisHandle(state, handle, false);
        drawCentreSquare(state, modelView, false);
        return;
    case MODE_ROTATE:
        // The translucent trackball sphere is drawn only once the scene is complete.
        if (state.sceneComplete)
            drawSphere(state, false);
        for (int handle = HANDLE_RING_X; handle <= HANDLE_RING_Z; ++handle)
            drawRing(state, handle);
        return;
    case MODE_SCALE:
        for (int handle = HANDLE_SCALE_X; handle <= HANDLE_SCALE_Z; ++handle)
            drawAxisHandle(state, handle, false);
        return;
    default:
        return;
    }
}

} // namespace

// Every handle that has an axis maps to 0, 1 or 2. HANDLE_NONE, HANDLE_CENTRE, HANDLE_SPHERE and
// HANDLE_TRACKBALL give -1, which callers test as "no axis".
int handleAxis(int handle)
{
    switch (handle) {
    case HANDLE_ARROW_X:
    case HANDLE_RING_X:
    case HANDLE_SCALE_X:
        return 0;
    case HANDLE_ARROW_Y:
    case HANDLE_RING_Y:
    case HANDLE_SCALE_Y:
        return 1;
    case HANDLE_ARROW_Z:
    case HANDLE_RING_Z:
    case HANDLE_SCALE_Z:
        return 2;
    default:
        return -1;
    }
}

niPoint3<float> worldAxis(int axis)
{
    niPoint3<float> unit(0.0f, 0.0f, 0.0f);
    // An axis outside 0 to 2 gives the zero vector.
    if (axis >= 0 && axis < 3)
        unit[axis] = 1.0f;
    return unit;
}

// Depends on the X, Y and Z handles of each mode being consecutive in TransformHandle: mode rotate
// with axis 1 gives HANDLE_RING_X + 1, which is HANDLE_RING_Y.
int axisHandle(int mode, int axis)
{
    switch (mode) {
    case MODE_TRANSLATE:
        return HANDLE_ARROW_X + axis;
    case MODE_ROTATE:
        return HANDLE_RING_X + axis;
    case MODE_SCALE:
        return HANDLE_SCALE_X + axis;
    default:
        return HANDLE_NONE;
    }
}

void drawGizmo(const GizmoState& state, const niTypes::niMatrix4d& modelView)
{
    // Everything is saved: with colour material on, a colour would also change the material
    // that the surfaces of the next frame are lit with.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    // Depth test is off, so the gizmo is drawn over the surfaces wherever it lies.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // While a handle is in use, only that handle and its feedback are drawn; otherwise the mode's
    // whole set of handles is drawn.
    if (state.handle != HANDLE_NONE)
        drawHandleInUse(state, modelView);
    else
        drawIdle(state, modelView);
    glPopAttrib();
}

namespace {

// The distance from (x, y) to the segment a-b is measured to the nearest point of the segment,
// with the projection clamped to the ends. A zero-length segment gives the distance to a.
double segmentDistance(const WindowPoint& a, const WindowPoint& b, double x, double y)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t = length > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

} // namespace

RingDistance nearestRing(const GizmoState& state, const niTypes::niMatrix4d& modelView,
                         const niTypes::niMatrix4d& projection, const std::array<int, 4>& viewport, double x,
                         double y)
{
    // best.pixels starts at the largest double, so the first ring is never a tie and always
    // becomes the best.
    RingDistance best{HANDLE_NONE, std::numeric_limits<double>::max()};
    double bestOpenness = 0.0;
    std::vector<WindowPoint> outline(kRingSegments);
    for (int handle = HANDLE_RING_X; handle <= HANDLE_RING_Z; ++handle) {
        for (int i = 0; i < kRingSegments; ++i) {
            const niPoint3<float> p = ringPoint(state, handleAxis(handle), kTwoPi * i / kRingSegments);
            // The outline is projected into window coordinates with y counted from the bottom,
            // which is why callers pass y in that form.
            outline[std::size_t(i)] = projectToWindow({p.x, p.y, p.z}, modelView, projection, viewport);
        }
        double pixels = std::numeric_limits<double>::max();
        // Twice the area the ring's outline encloses on screen: how open the ring is to the viewer.
        double openness = 0.0;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const WindowPoint& a = outline[i];
            const WindowPoint& b = outline[(i + 1) % outline.size()];
            pixels = std::min(pixels, segmentDistance(a, b, x, y));
            // The shoelace sum. A ring seen edge-on encloses almost no area, and one facing the
            // viewer encloses the most.
            openness += a.x * b.y - b.x * a.y;
        }
        openness = std::abs(openness);
        // Ties are measured against the current best only. For example, with X at 10.5 px and Y at
        // 11.8 px, Y ties with X because the gap of 1.3 is at most 2, and Y wins if its outline is
        // more open.
        const bool tie = std::abs(pixels - best.pixels) <= kRingTiePixels;
        if ((tie && openness > bestOpenness) || (!tie && pixels < best.pixels)) {
            best = {handle, pixels};
            bestOpenness = openness;
        }
    }
    return best;
}

void drawGizmoNames(const GizmoState& state, const niTypes::niMatrix4d& modelView)
{
    glDisable(GL_CULL_FACE);
    glInitNames();
    // A HANDLE_NONE name is pushed once, and glLoadName then replaces that top entry for each
    // part. Every hit record therefore carries exactly one name, the handle.
    glPushName(HANDLE_NONE);
    const auto named = [](int name) { glLoadName(GLuint(name)); };
    switch (state.mode) {
    case MODE_TRANSLATE:
    // Scale mode also names the centre square, which dragScale treats as uniform scaling.
    case MODE_SCALE: {
        named(HANDLE_CENTRE);
        drawCentreSquare(state, modelView, true);
        const int first = axisHandle(state.mode, 0);
        for (int handle = first; handle < first + 3; ++handle) {
            named(handle);
            drawAxisHandle(state, handle, true);
        }
        break;
    }
    case MODE_ROTATE:
        for (int handle = HANDLE_RING_X; handle <= HANDLE_RING_Z; ++handle) {
            named(handle);
            drawRing(state, handle);
        }
        // The trackball sphere is named after the rings, so a press inside the sphere but off
        // every ring still hits something.
        named(HANDLE_TRACKBALL);
        drawSphere(state, true);
        break;
    default:
        break;
    }
    glPopName();
}

} // namespace niControls
