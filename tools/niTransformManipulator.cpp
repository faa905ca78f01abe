/*
 * Implements the transform tool: it moves, rotates and scales every shown transformable surface as
 * one group about a shared centre. The mouse handlers pick a handle through a GL selection pass,
 * then turn pointer motion into a translation, angle, scale or trackball rotation. Each of these
 * is rebuilt from the transforms saved by recordStart, never added to the current ones. Keys
 * switch mode, lock an axis and type exact values through the same step functions. finish either
 * restores the saved transforms or pushes the changes as one undo step. The toolbar hint shows the
 * current operation and value.
 */
#include "tools/niTransformManipulator.h"

#include "tools/niEditSteps.h"
#include "view/glMatrices.h"
#include "view/iIDTranslator.h"
#include "view/iViewToolbar.h"
#include "view/niCommandTables.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/event.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>

namespace niControls {

using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

using RendererList = niRendererCollection::RendererList;

constexpr double kPi = 3.1415927;
constexpr int kRingSamples = 300;
constexpr int kSelectBufferSize = 1000;

// The menu's local ids. MENU_MOVE to MENU_SCALE follow MODE_TRANSLATE to MODE_SCALE in the same
// order, which appendItems and onMenuCommand rely on.
enum MenuItem
{
    MENU_ENABLE = 0,
    MENU_MOVE = 1,
    MENU_ROTATE = 2,
    MENU_SCALE = 3
};

// The key's character, upper case for letters, or its wx key code for the rest.
int keyOf(const wxKeyEvent& event)
{
    // Numpad keys are mapped to their main-keyboard equivalents, so typing values works on either
    // keypad.
    const int code = event.GetKeyCode();
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)
        return '0' + (code - WXK_NUMPAD0);
    if (code == WXK_NUMPAD_SUBTRACT)
        return '-';
    if (code == WXK_NUMPAD_DECIMAL)
        return '.';
    if (code == WXK_NUMPAD_ENTER)
        return WXK_RETURN;
    if (code >= 'a' && code <= 'z')
        return code - 'a' + 'A';
    return code;
}

// Each mode has two keys: Q, W, E and T, R, S.
int modeForKey(int key)
{
    switch (key) {
    case 'Q':
    case 'T':
        return MODE_TRANSLATE;
    case 'W':
    case 'R':
        return MODE_ROTATE;
    case 'E':
    case 'S':
        return MODE_SCALE;
    default:
        return MODE_NONE;
    }
}

// wcstod reads the decimal point of the C library's numeric locale. A typed '.' or ',' is stored
// as that character, so it parses in any locale.
wchar_t localeDecimalSeparator()
{
    const std::lconv* conventions = std::localeconv();
    return conventions && conventions->decimal_point && *conventions->decimal_point
               ? wchar_t(static_cast<unsigned char>(*conventions->decimal_point))
               : L'.';
}

// The whole text as a number in the user's locale; false when any of it is not part of one.
bool parseTyped(const std::wstring& text, double& value)
{
    // For example, "12.5" parses. "-" or "1.2." fails, because wcstod stops before the end of the
    // text.
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

double degrees(float radians)
{
    return radians * 180.0 / kPi;
}

std::wstring format(const wxString& text)
{
    return text.ToStdWstring();
}

} // namespace

niTransformManipulator::niTransformManipulator(niRenderWindow& window) : view(window)
{
    // The final layer draws the tool after the scene it is drawn over.
    layer = LAYER_FINAL;
}

bool niTransformManipulator::canBegin() const
{
    // Matches begin's selection, so canBegin is true exactly when begin would find targets.
    RendererList surfaces;
    view.getRendererCollection().getSurfaceRenderers(surfaces, niRendererCollection::FILTER_RENDERABLE);
    return std::any_of(surfaces.begin(), surfaces.end(), [](const auto& r) { return r->isTransformable(); });
}

bool niTransformManipulator::begin(const std::vector<std::shared_ptr<iRenderer>>&, RenderContext&)
{
    // The tool moves what is shown, not only what is selected; surfaces the user made fixed stay.
    RendererList surfaces;
    view.getRendererCollection().getSurfaceRenderers(surfaces, niRendererCollection::FILTER_RENDERABLE);
    targets.clear();
    std::copy_if(surfaces.begin(), surfaces.end(), std::back_inserter(targets),
                 [](const auto& r) { return r->isTransformable(); });
    if (targets.empty())
        return false;
    // The transforms are saved before any drag, so a revert in finish can restore them.
    recordStart();
    mode = MODE_TRANSLATE;
    updateStatus();
    return true;
}

void niTransformManipulator::finish(bool revert, RenderContext& context)
{
    // Restoring indexes startTransforms in step with targets, so both paths run only when the two
    // lists line up. Otherwise nothing is restored or recorded.
    if (targets.size() == startTransforms.size() && revert) {
        for (std::size_t i = 0; i < targets.size(); ++i)
            targets[i]->setTransform(startTransforms[i]);
        setCentre(startCentre);
    } else if (targets.size() == startTransforms.size()) {
        recordStep();
    }
    // The capture must be released before the tool clears its state, or the window would keep
    // sending input to it.
    if (captured) {
        view.releaseInput(this);
        captured = false;
    }
    // The rest of finish resets every piece of drag, typing and lock state, so the next begin
    // starts clean.
    context.interacting = 0;
    targets.clear();
    startTransforms.clear();
    status.clear();
    if (iViewToolbar* toolbar = view.getToolbar())
        toolbar->showHint(L"");
    typed.clear();
    typing = false;
    stepPending = false;
    locked = false;
    lockedHandle = HANDLE_NONE;
    hasDragPoints = false;
    handle = HANDLE_NONE;
    hovered = HANDLE_NONE;
    mode = MODE_NONE;
}

void niTransformManipulator::setMode(int value)
{
    mode = value;
    handle = HANDLE_NONE;
    updateStatus();
    redrawGizmo();
}

niPoint3<float> niTransformManipulator::getCentre() const
{
    // With useRotationCentre the gizmo centre is the view's picked point, shared with the camera's
    // rotation centre. Moving the gizmo then moves that point too.
    return useRotationCentre ? view.getContext().pickedPoint : ownCentre;
}

void niTransformManipulator::setCentre(const niPoint3<float>& centre)
{
    if (useRotationCentre)
        view.getContext().pickedPoint = centre;
    else
        ownCentre = centre;
}

// Unprojects two window points at p's depth and compares their distance in world units. For
// example, if (0, 0) and (100, 100) land 14.14 units apart, the result is 141.42 / 14.14, which is
// 10 pixels per unit. A degenerate camera gives 1.
double niTransformManipulator::pixelScale(const niPoint3<float>& p) const
{
    const niViewCamera& camera = view.getCamera();
    const auto viewport = camera.getViewport();
    const niMatrix4d& modelView = camera.getModelViewMatrix();
    const niMatrix4d& projection = camera.getProjectionMatrix();
    const WindowPoint at = projectToWindow({p.x, p.y, p.z}, modelView, projection, viewport);
    const auto a = unprojectFromWindow({0.0, 0.0, at.depth}, modelView, projection, viewport);
    const auto b = unprojectFromWindow({100.0, 100.0, at.depth}, modelView, projection, viewport);
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    // The two window points are 100 * sqrt(2) pixels apart.
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return distance > 0.0 ? 100.0 * std::sqrt(2.0) / distance : 1.0;
}

// Flips y from the window's top origin to GL's bottom origin and unprojects at p's window depth.
// The result lies in the screen-parallel plane through p, so pointer motion maps to world motion
// at the gizmo's distance.
niPoint3<float> niTransformManipulator::windowToWorld(int x, int y, const niPoint3<float>& p) const
{
    const niViewCamera& camera = view.getCamera();
    const auto viewport = camera.getViewport();
    const WindowPoint at =
        projectToWindow({p.x, p.y, p.z}, camera.getModelViewMatrix(), camera.getProjectionMatrix(), viewport);
    const auto world =
        unprojectFromWindow({double(x), double(viewport[3] - 1 - y), at.depth}, camera.getModelViewMatrix(),
                            camera.getProjectionMatrix(), viewport);
    return {float(world[0]), float(world[1]), float(world[2])};
}

wxPoint niTransformManipulator::worldToWindow(const niPoint3<float>& p) const
{
    const niViewCamera& camera = view.getCamera();
    const auto viewport = camera.getViewport();
    const WindowPoint at =
        projectToWindow({p.x, p.y, p.z}, camera.getModelViewMatrix(), camera.getProjectionMatrix(), viewport);
    // The inverse of windowToWorld: rounds to the nearest pixel and flips y back to a top origin.
    return {int(std::lround(at.x)), int(std::lround(viewport[3] - 1 - at.y))};
}

GizmoState niTransformManipulator::gizmoState() const
{
    GizmoState state;
    state.centre = getCentre();
    state.pixelScale = pixelScale(state.centre);
    state.size = kGizmoSize;
    state.mode = mode;
    state.handle = handle;
    state.hovered = hovered;
    // A locked axis or a step in progress draws the full guide line of the handle in use.
    state.showAxisLine = locked || stepPending;
    state.sceneComplete = view.getContext().sceneComplete;
    state.hasDragPoints = hasDragPoints;
    state.dragStart = dragStart;
    state.dragCurrent = dragCurrent;
    return state;
}

// The gizmo is shown for as long as the tool holds surfaces: a gizmo drawn only under the
// pointer could never be found.
void niTransformManipulator::render(RenderContext&)
{
    if (targets.empty() || mode == MODE_NONE)
        return;
    drawGizmo(gizmoState(), view.getCamera().getModelViewMatrix());
}

int niTransformManipulator::hitTest(int x, int y)
{
    // makeCurrent must succeed before any GL call, because the selection pass runs outside paint.
    if (mode == MODE_NONE || !view.makeCurrent())
        return HANDLE_NONE;
    const niViewCamera& camera = view.getCamera();
    std::array<int, 4> viewport = camera.getViewport();
    std::array<GLuint, kSelectBufferSize> buffer{};
    // The picking draw leaves colour, line width and the like as the scene expects them.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glSelectBuffer(kSelectBufferSize, buffer.data());
    glRenderMode(GL_SELECT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The pick region is kPickSize pixels square around the pointer, with y flipped to GL's bottom
    // origin.
    gluPickMatrix(x, viewport[3] - 1 - y, kPickSize, kPickSize, viewport.data());
    glMultMatrixd(toGLLayout(camera.getProjectionMatrix()).data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(toGLLayout(camera.getModelViewMatrix()).data());
    drawGizmoNames(gizmoState(), camera.getModelViewMatrix());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Leaving selection mode returns the number of hit records, or a negative count if the buffer
    // overflowed; a negative count skips the loop.
    const GLint hits = glRenderMode(GL_RENDER);
    glPopAttrib();
    int found = HANDLE_NONE;
    // Each record: the name count, the depth range, then the names.
    std::size_t at = 0;
    // at + 3 < size stops before a record's header would run past the buffer.
    for (GLint i = 0; i < hits && at + 3 < buffer.size(); ++i) {
        const GLuint names = buffer[at];
        if (names > 0) {
            const int hit = int(buffer[at + 3 + names - 1]);
            // The first named hit is kept, except that the centre square overrides it. A press on
            // the square therefore wins over an arrow drawn across it.
            if (found == HANDLE_NONE || hit == HANDLE_CENTRE)
                found = hit;
        }
        at += 3 + names;
    }
    // The selection answers every ring within the pick square in drawing order; of those the one
    // nearest the pointer on screen is meant.
    if (handleAxis(found) >= 0 && mode == MODE_ROTATE)
        return nearestRing(gizmoState(), camera.getModelViewMatrix(), camera.getProjectionMatrix(), viewport,
                           x, viewport[3] - 1 - y)
            .handle;
    return found;
}

// Snapshots every target's transform and the centre, and zeroes the accumulated amounts. Every
// later drag or typed value is measured from this snapshot.
void niTransformManipulator::recordStart()
{
    startTransforms.clear();
    for (const auto& target : targets)
        startTransforms.push_back(target->getTransform());
    translation = {0.0f, 0.0f, 0.0f};
    scale = 1.0f;
    angle = 0.0f;
    trackballRotation.setIdentity();
    startCentre = getCentre();
}

void niTransformManipulator::startStep()
{
    recordStart();
    stepPending = true;
}

void niTransformManipulator::endStep()
{
    stepPending = false;
}

void niTransformManipulator::applyStep(const niMatrix4d& step)
{
    // step is multiplied on the left, so it acts in world space after each target's saved
    // transform. Because the step starts from the saved matrices each time, repeated drags do not
    // compound.
    for (std::size_t i = 0; i < targets.size() && i < startTransforms.size(); ++i)
        targets[i]->setTransform(step * startTransforms[i]);
}

void niTransformManipulator::applyTranslation()
{
    // The centre moves with the surfaces so the gizmo stays on them. Rotation and scale below act
    // about the fixed startCentre and leave the centre in place.
    applyStep(niMatrix4d::translation(translation));
    setCentre(startCentre + translation);
}

void niTransformManipulator::applyRotation(const niPoint3<float>& axis, float radians)
{
    applyStep(niMatrix4d::rotation(radians, axis, startCentre));
}

void niTransformManipulator::applyScale()
{
    applyStep(niMatrix4d::scale(scale, startCentre));
}

void niTransformManipulator::revertStep()
{
    for (std::size_t i = 0; i < targets.size() && i < startTransforms.size(); ++i)
        targets[i]->setTransform(startTransforms[i]);
    setCentre(startCentre);
    translation = {0.0f, 0.0f, 0.0f};
    scale = 1.0f;
    angle = 0.0f;
}

// Samples the ring at 300 points and keeps the one whose window position is nearest the pointer.
// Both sides use window pixels with y from the top. The first point on u is the fallback.
niPoint3<float> niTransformManipulator::nearestRingPoint(int ringHandle, const wxPoint& at) const
{
    const GizmoState state = gizmoState();
    const int axis = handleAxis(ringHandle);
    const niPoint3<float> u = worldAxis((axis + 1) % 3);
    const niPoint3<float> v = worldAxis((axis + 2) % 3);
    const float radius = float(state.size / state.pixelScale);
    niPoint3<float> best = state.centre + u * radius;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < kRingSamples; ++i) {
        const double a = 2.0 * kPi * i / kRingSamples;
        const niPoint3<float> p = state.centre + (u * float(std::cos(a)) + v * float(std::sin(a))) * radius;
        const wxPoint w = worldToWindow(p);
        const double distance = std::hypot(double(w.x - at.x), double(w.y - at.y));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

niPoint3<float> niTransformManipulator::trackballPoint(const wxPoint& at) const
{
    const niPoint3<float> centre = getCentre();
    const float radius = float(kGizmoSize / pixelScale(centre));
    const niViewCamera& camera = view.getCamera();
    const auto viewport = camera.getViewport();
    const double row = viewport[3] - 1 - at.y;
    const auto nearPoint = unprojectFromWindow({double(at.x), row, 0.0}, camera.getModelViewMatrix(),
                                               camera.getProjectionMatrix(), viewport);
    const auto farPoint = unprojectFromWindow({double(at.x), row, 1.0}, camera.getModelViewMatrix(),
                                              camera.getProjectionMatrix(), viewport);
    const niPoint3<float> origin{float(nearPoint[0]), float(nearPoint[1]), float(nearPoint[2])};
    niPoint3<float> direction{float(farPoint[0] - nearPoint[0]), float(farPoint[1] - nearPoint[1]),
                              float(farPoint[2] - nearPoint[2])};
    // With a unit direction, the ray meets the sphere at t = -b ± sqrt(b² - c). -b - sqrt is the
    // meeting nearer the eye.
    niTypes::normalize(direction);
    // The nearer meeting of the ray with the sphere; off the sphere, the point at the centre's depth.
    const niPoint3<float> toOrigin = origin - centre;
    const float b = niTypes::dot(toOrigin, direction);
    const float c = niTypes::dot(toOrigin, toOrigin) - radius * radius;
    const float discriminant = b * b - c;
    // A ray that misses the sphere takes the point under the pointer at the centre's depth, so
    // dragging outside the sphere still turns the surfaces.
    if (discriminant < 0.0f)
        return windowToWorld(at.x, at.y, centre);
    return origin + direction * (-b - std::sqrt(discriminant));
}

void niTransformManipulator::drag(const wxPoint& from, const wxPoint& to)
{
    const niPoint3<float> centre = getCentre();
    // The pointer's movement in world units, in the plane of the centre at its depth. The
    // translate branches below use it.
    const niPoint3<float> d = windowToWorld(to.x, to.y, centre) - windowToWorld(from.x, from.y, centre);
    if (handle == HANDLE_TRACKBALL) {
        dragTrackball(to);
    } else if (mode == MODE_ROTATE && handleAxis(handle) >= 0) {
        dragRing(to);
    } else if (mode == MODE_SCALE) {
        dragScale(from, to);
    } else if (mode == MODE_TRANSLATE && handle == HANDLE_CENTRE) {
        translation += d;
        applyTranslation();
    } else if (mode == MODE_TRANSLATE && handleAxis(handle) >= 0) {
        const niPoint3<float> axis = worldAxis(handleAxis(handle));
        // Only the movement along the handle's axis counts. For example, d = (3, 4, 0) on the X
        // arrow adds (3, 0, 0).
        translation += axis * niTypes::dot(d, axis);
        applyTranslation();
    }
}

void niTransformManipulator::dragRing(const wxPoint& to)
{
    const niPoint3<float> axis = worldAxis(handleAxis(handle));
    const niPoint3<float> current = nearestRingPoint(handle, to);
    const niPoint3<float> a = dragCurrent - startCentre;
    const niPoint3<float> b = current - startCentre;
    // Adds the signed angle between the previous and current ring points about the axis, each step
    // in (-π, π]. Summing the steps lets the total go beyond a full turn.
    angle += float(std::atan2(niTypes::dot(niTypes::cross(a, b), axis), niTypes::dot(a, b)));
    dragCurrent = current;
    applyRotation(axis, angle);
}

void niTransformManipulator::dragTrackball(const wxPoint& to)
{
    const niPoint3<float> current = trackballPoint(to);
    niPoint3<float> a = dragCurrent - startCentre;
    niPoint3<float> b = current - startCentre;
    niTypes::normalize(a);
    niTypes::normalize(b);
    niPoint3<float> axis = niTypes::cross(a, b);
    const float sine = niTypes::length(axis);
    dragCurrent = current;
    // Vectors that are almost parallel (or zero) give no usable axis. The point still moves, and
    // the rotation is left as it was.
    if (sine <= niTypes::kZeroEpsilon)
        return;
    niTypes::normalize(axis);
    const double radians = std::atan2(double(sine), double(niTypes::dot(a, b)));
    // Each increment is applied on top of the rotation built up so far. Translating to the origin
    // and back makes the rotation turn about startCentre.
    trackballRotation = niMatrix4d::rotation(radians, axis) * trackballRotation;
    applyStep(niMatrix4d::translation(startCentre) * trackballRotation *
              niMatrix4d::translation(-startCentre));
}

void niTransformManipulator::dragScale(const wxPoint& from, const wxPoint& to)
{
    // Pixels moved along the handle's direction on screen; the centre square grows to the right
    // and upwards.
    double dx = 1.0, dy = -1.0;
    if (const int axis = handleAxis(handle); axis >= 0) {
        const niPoint3<float> centre = getCentre();
        const wxPoint a = worldToWindow(centre);
        // Otherwise the handle's on-screen direction comes from projecting the centre and the
        // arrow's tip.
        const wxPoint b = worldToWindow(centre + worldAxis(axis) * float(kGizmoSize / pixelScale(centre)));
        dx = b.x - a.x;
        dy = b.y - a.y;
    }
    const double reach = std::hypot(dx, dy);
    if (reach <= 0.0)
        return;
    // The pointer's movement projected onto that direction, in pixels. For example, with the
    // centre square, from (100, 100) to (110, 95) gives (10 + 5) / √2, about 10.6 pixels.
    const double moved = ((to.x - from.x) * dx + (to.y - from.y) * dy) / reach;
    // kMinScale keeps the scale above zero however far the pointer moves back.
    scale = std::max(kMinScale, float(scale + moved * kScalePerPixel));
    applyScale();
}

void niTransformManipulator::onLeftDown(wxMouseEvent& event, niRenderWindow&)
{
    if (!isEnabled() || targets.empty())
        return;
    const wxPoint at = event.GetPosition();
    const int hit = hitTest(at.x, at.y);
    // Without a lock, the press picks the handle and starts a fresh step from the current
    // transforms. With a lock, only a press on the locked handle continues, in the step lockAxis
    // already started.
    if (!locked) {
        handle = hit;
        if (handle != HANDLE_NONE && mode != MODE_NONE)
            startStep();
    } else if (hit != lockedHandle) {
        return;
    }
    if (hit == HANDLE_NONE)
        return;
    captured = view.captureInput(this);
    // A rotation drag remembers where it started on the sphere or ring. dragRing and dragTrackball
    // measure each increment from dragCurrent.
    if (mode == MODE_ROTATE && hit == HANDLE_TRACKBALL) {
        dragStart = dragCurrent = trackballPoint(at);
        hasDragPoints = true;
    } else if (mode == MODE_ROTATE && handleAxis(hit) >= 0) {
        dragStart = dragCurrent = nearestRingPoint(hit, at);
        hasDragPoints = true;
    }
    // lastPointer at 0 or above marks a drag in progress for onMotion and onLeftUp.
    lastPointer = at;
    redrawGizmo();
    event.Skip();
}

void niTransformManipulator::onMotion(wxMouseEvent& event, niRenderWindow&)
{
    if (!isEnabled() || targets.empty())
        return;
    const wxPoint at = event.GetPosition();
    const int wasHovered = hovered;
    // The hover test runs on every move, so the highlight follows the pointer even while nothing
    // is dragged.
    hovered = hitTest(at.x, at.y);
    bool moved = false;
    if (handle != HANDLE_NONE && lastPointer.x >= 0 && event.LeftIsDown() &&
        (!locked || handle == lockedHandle)) {
        // interacting lets the renderer take its quicker path while the surfaces move. onLeftUp
        // clears it and redraws in full.
        view.getContext().interacting = 1;
        drag(lastPointer, at);
        lastPointer = at;
        moved = true;
        event.Skip();
    }
    if (moved) {
        updateStatus();
        redrawScene();
    } else if (hovered != wasHovered) {
        redrawGizmo();
    }
}

void niTransformManipulator::onLeftUp(wxMouseEvent& event, niRenderWindow&)
{
    if (!isEnabled())
        return;
    // Read before the state is reset below.
    const bool wasDragging = handle != HANDLE_NONE && lastPointer.x >= 0;
    if (captured) {
        view.releaseInput(this);
        captured = false;
    }
    // A locked step stays open after release, so the user can drag again or type a value on the
    // same axis.
    if (!locked) {
        endStep();
        hasDragPoints = false;
        handle = HANDLE_NONE;
        updateStatus();
    }
    lastPointer = {-1, -1};
    RenderContext& context = view.getContext();
    if (context.interacting) {
        context.interacting = 0;
        redrawScene();
    } else if (wasDragging) {
        redrawGizmo();
    }
    if (wasDragging)
        event.Skip();
}

void niTransformManipulator::onCaptureLost(niRenderWindow& window)
{
    captured = false;
    // A synthetic release ends the drag as a real one would. captured is cleared first so onLeftUp
    // does not release a capture that is already gone.
    wxMouseEvent up(wxEVT_LEFT_UP);
    onLeftUp(up, window);
}

void niTransformManipulator::onKeyDown(wxKeyEvent& event, niRenderWindow&)
{
    if (!isEnabled() || targets.empty())
        return;
    const int key = keyOf(event);
    if (const int newMode = modeForKey(key); newMode != MODE_NONE) {
        // Mode keys are ignored while an axis is locked, because the lock's handle belongs to the
        // current mode.
        if (!locked)
            setMode(newMode);
        event.Skip();
        return;
    }
    if ((key == 'X' || key == 'Y' || key == 'Z') && mode != MODE_NONE) {
        lockAxis(key - 'X');
        event.Skip();
        return;
    }
    if (editTyped(key))
        event.Skip();
}

void niTransformManipulator::lockAxis(int axis)
{
    // Switching axes ends the earlier lock and keeps what it applied. startStep then saves the
    // current transforms as the new base.
    if (locked)
        endTyped();
    locked = true;
    lockedHandle = axisHandle(mode, axis);
    handle = lockedHandle;
    startStep();
    updateStatus();
    redrawGizmo();
}

bool niTransformManipulator::editTyped(int key)
{
    const bool digit = key >= '0' && key <= '9';
    const bool editing =
        key == '-' || key == '.' || key == ',' || key == WXK_BACK || key == WXK_RETURN || key == WXK_ESCAPE;
    if (!locked || (!digit && !editing) || mode == MODE_NONE)
        return false;
    // The first digit starts a fresh value in place of the old text. A sign or separator typed
    // first also sets typing, so a following digit keeps it.
    if (digit && !typing) {
        typed.clear();
        typing = true;
    }
    if (digit) {
        typed.push_back(wchar_t(key));
    } else if (key == '.' || key == ',') {
        typed.push_back(localeDecimalSeparator());
    } else if (key == '-') {
        // '-' toggles a leading sign wherever the cursor would be. For example, 1, 2, '-' gives
        // "-12", which in rotate mode turns -12°.
        if (!typed.empty() && typed.front() == L'-')
            typed.erase(0, 1);
        else
            typed.insert(0, 1, L'-');
    } else if (key == WXK_BACK) {
        if (!typed.empty())
            typed.pop_back();
        // A lone sign is cleared so the text never holds just "-".
        if (typed == L"-")
            typed.clear();
    } else if (key == WXK_ESCAPE) {
        // Escape puts the transforms back to the step's start and drops the lock.
        revertStep();
        endTyped();
        redrawScene();
        return true;
    } else if (key == WXK_RETURN) {
        // Return keeps the applied value and ends the lock.
        endTyped();
        redrawGizmo();
        return true;
    }
    typing = true;
    applyTyped();
    updateStatus();
    redrawScene();
    return true;
}

void niTransformManipulator::applyTyped()
{
    double value = 0.0;
    // Text that does not parse yet, such as "-" or "3.", leaves the last applied value in place.
    if (!parseTyped(typed, value))
        return;
    const int axis = handleAxis(lockedHandle);
    if (mode == MODE_TRANSLATE && axis >= 0) {
        // Typed values are absolute from the step's start, not added: translation is replaced, the
        // angle is given in degrees, and the scale is the factor itself.
        translation = worldAxis(axis) * float(value);
        applyTranslation();
    } else if (mode == MODE_ROTATE && axis >= 0) {
        angle = float(value * kPi / 180.0);
        applyRotation(worldAxis(axis), angle);
    } else if (mode == MODE_SCALE && value > 0.0) {
        scale = std::max(kMinScale, float(value));
        applyScale();
    }
}

void niTransformManipulator::endTyped()
{
    endStep();
    locked = false;
    lockedHandle = HANDLE_NONE;
    typed.clear();
    typing = false;
    handle = HANDLE_NONE;
    updateStatus();
}

// Builds the hint from the mode, the handle in use and the current amount. Trackball drags return
// the current hint unchanged.
std::wstring niTransformManipulator::statusFor() const
{
    const wxString lockText = locked ? _("(locked)") : wxString();
    switch (mode) {
    case MODE_TRANSLATE:
        switch (handle) {
        case HANDLE_ARROW_X:
            return format(
                wxString::Format(_("Translation along X axis %s: %.2f mm"), lockText, translation.x));
        case HANDLE_ARROW_Y:
            return format(
                wxString::Format(_("Translation along Y axis %s: %.2f mm"), lockText, translation.y));
        case HANDLE_ARROW_Z:
            return format(
                wxString::Format(_("Translation along Z axis %s: %.2f mm"), lockText, translation.z));
        case HANDLE_CENTRE:
            return format(wxString::Format(_("Translation along X,Y,Z axis %s: %.2f, %.2f, %.2f mm"),
                                           lockText, translation.x, translation.y, translation.z));
        default:
            return format(_("Translation mode (W - rotation mode, E - scaling mode)"));
        }
    case MODE_ROTATE:
        switch (handle) {
        case HANDLE_RING_X:
            return format(
                wxString::Format(_("Rotation around OX axis %s: %.2f deg"), lockText, degrees(angle)));
        case HANDLE_RING_Y:
            return format(
                wxString::Format(_("Rotation around OY axis %s: %.2f deg"), lockText, degrees(angle)));
        case HANDLE_RING_Z:
            return format(
                wxString::Format(_("Rotation around OZ axis %s: %.2f deg"), lockText, degrees(angle)));
        case HANDLE_TRACKBALL:
            return status;
        default:
            return format(_("Rotation mode (Q - translation mode, E - scaling mode)"));
        }
    case MODE_SCALE:
        if (handleAxis(handle) >= 0 || handle == HANDLE_CENTRE)
            return format(wxString::Format(_("Scaling %s: %.3f"), lockText, scale));
        return format(_("Scaling mode (Q - translation mode, W - rotation mode)"));
    default:
        return {};
    }
}

void niTransformManipulator::updateStatus()
{
    const std::wstring text = statusFor();
    // The toolbar is updated only when the text changes, which matters because onMotion calls this
    // on every move.
    if (text == status)
        return;
    status = text;
    if (iViewToolbar* toolbar = view.getToolbar())
        toolbar->showHint(status);
}

void niTransformManipulator::recordStep()
{
    std::vector<niTransformStep::Target> moved;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const niMatrix4d after = targets[i]->getTransform();
        // A bytewise comparison, so only exactly unchanged matrices count as unmoved. Unmoved
        // targets are left out of the undo step, and no step is pushed when none moved.
        if (std::memcmp(&after, &startTransforms[i], sizeof(after)) != 0)
            moved.push_back({targets[i], startTransforms[i], after});
    }
    if (!moved.empty())
        view.getHistory().push(std::make_unique<niTransformStep>(std::move(moved)));
}

void niTransformManipulator::redrawScene()
{
    // fullRedraw redraws the whole scene; otherwise only the overlay is redrawn.
    if (fullRedraw)
        view.refresh();
    else
        view.redrawOverlay();
}

void niTransformManipulator::redrawGizmo()
{
    view.redrawOverlay();
}

bool niTransformManipulator::OnCommand(const std::string& command, niCommandResults*)
{
    // Any of the tool's commands enables it and, when it holds no surfaces, starts it on the shown
    // ones. It returns false in both cases.
    if (findCommandCode(command) < 0)
        return false;
    setEnabled(true);
    if (targets.empty())
        begin({}, view.getContext());
    return false;
}

void niTransformManipulator::getCommandList(std::vector<niCommandDescription>& list) const
{
    const auto& table = transformToolCommands();
    list.insert(list.end(), table.begin(), table.end());
}

bool niTransformManipulator::appendItems(wxMenu& menu, iIDTranslator& translator)
{
    auto* items = new wxMenu;
    items->AppendCheckItem(translator.toGlobal(MENU_ENABLE), _("Enable"))->Check(isEnabled());
    const char* const modes[] = {wxTRANSLATE("Move"), wxTRANSLATE("Rotate"), wxTRANSLATE("Scale")};
    for (int i = 0; i < 3; ++i)
        items->AppendRadioItem(translator.toGlobal(MENU_MOVE + i), wxGetTranslation(modes[i]))
            ->Check(mode == MODE_TRANSLATE + i);
    menu.AppendSubMenu(items, _("Manipulator"));
    return true;
}

void niTransformManipulator::onMenuCommand(int localId, niRenderWindow& window)
{
    if (localId == MENU_ENABLE) {
        // Enable toggles through the window, which starts or ends the tool. Mode items are ignored
        // while an axis is locked.
        window.requestTool(isEnabled() ? ID_NONE : ID_TRANSFORM);
    } else if (localId >= MENU_MOVE && localId <= MENU_SCALE && !locked) {
        setMode(MODE_TRANSLATE + localId - MENU_MOVE);
    }
    window.refresh();
}

} // namespace niControls
