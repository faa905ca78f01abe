/*
 * Keeps the view's projection and model-view matrices and changes them from mouse drags, the
 * wheel, camera commands and the Camera submenu. Every change goes through setProjectionMatrix or
 * setModelViewMatrix, which tell the observers. Rotation, panning and the projection switch all
 * work about the render context's picked point, the rotation centre that render also draws. fit
 * moves the camera onto the renderers and clipTo then sizes the near and far planes to them. In
 * stereo, applyEye loads each eye's own off-centre frustum and selects its back buffer.
 */
#include "view/niViewCamera.h"

#include "view/cameraFit.h"
#include "view/glMatrices.h"
#include "view/iIDTranslator.h"
#include "view/niCommandResults.h"
#include "view/niCommandTables.h"
#include "view/niRenderWindow.h"

#include <wx/event.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace niControls {

using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// Per pixel of drag: a 100-pixel drag turns 0.3 radians or zooms by 1.3.
constexpr double kDragRadiansPerPixel = 0.003;
constexpr double kZoomPerPixel = 0.003;
constexpr double kWheelDollyPerUnit = 0.6;
constexpr double kWheelZoomPerUnit = 0.0003;
// The distance at which the two stereo eyes' views meet, in world units.
constexpr double kFocalDistance = 1000.0;

constexpr double kPi = 3.14159265358979323846;
// After a fit the far plane lies this many times the scene's far side away, so that the user can
// move back; the near plane keeps the depth buffer's precision by a fixed ratio to the far one,
// unless the scene comes nearer.
constexpr double kFarRoom = 10.0;
// The near plane is far / 1000: far 700 gives near 0.7.
constexpr double kFarToNear = 1000.0;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The larger of the two differences; dy on a tie.
int dominant(int dx, int dy)
{
    // dx = -5, dy = 3 gives -5.
    return std::abs(dx) > std::abs(dy) ? dx : dy;
}

// Local ids of the Camera submenu.
enum CameraItem
{
    ITEM_ORTHO = 0,
    ITEM_PERSPECTIVE = 1
};

} // namespace

niViewCamera::niViewCamera(niRenderWindow& owner) : window(owner) {}

void niViewCamera::setViewport(int width, int height)
{
    // A zero or negative size, as for a minimised window, is ignored, which keeps aspect finite.
    if (width <= 0 || height <= 0)
        return;
    glViewport(0, 0, width, height);
    viewport = {0, 0, width, height};
    aspect = double(width) / height;
    if (projection == PERSPECTIVE) {
        setProjectionMatrix(perspectiveMatrix(fieldOfView, aspect, zNear, zFar));
    } else {
        // The orthographic volume is measured in pixels, one world unit per pixel before any zoom.
        setProjectionMatrix(
            orthoMatrix(-width / 2.0, width / 2.0, -height / 2.0, height / 2.0, orthoNear, orthoFar));
    }
}

void niViewCamera::setProjection(int kind, bool rebuild)
{
    projection = kind;
    // Without rebuild only the kind changes; the matrix waits for the next setViewport.
    if (!rebuild)
        return;
    const wxSize size = window.getClientSize();
    setViewport(size.GetWidth(), size.GetHeight());
}

void niViewCamera::lookAt(const niPoint3<float>& eye, const niPoint3<float>& target,
                          const niPoint3<float>& up, bool remember)
{
    if (remember) {
        homeEye = eye;
        homeTarget = target;
        homeUp = up;
    }
    setModelViewMatrix(lookAtMatrix(eye, target, up));
}

int niViewCamera::getNumberOfEyes() const
{
    return window.isStereoActive() ? 2 : 1;
}

niMatrix4d niViewCamera::getEyeProjection(int eye) const
{
    // h is the half height of the near plane; s shifts the frustum so the two eyes' views meet at
    // kFocalDistance; shift moves each eye sideways by half the separation. With the defaults, s =
    // 10 * 0.5 * 10 / 1000 = 0.05 and shift = 5.
    const double h = std::tan(radians(fieldOfView / 2)) * zNear;
    const double w = aspect * h;
    const double s = eyeSeparation * 0.5 * zNear / kFocalDistance;
    const double shift = eyeSeparation / 2;
    if (eye == 0)
        return frustumMatrix(s - w, s + w, -h, h, zNear, zFar) * translationMatrix(shift, 0, 0);
    return frustumMatrix(-w - s, w - s, -h, h, zNear, zFar) * translationMatrix(-shift, 0, 0);
}

bool niViewCamera::applyEye(int eye)
{
    // Without stereo only eye 0 exists.
    if (eye < 0 || eye >= getNumberOfEyes())
        return false;
    // In stereo the eye's frustum takes the place of the stored projection.
    const auto projectionGL = toGLLayout(window.isStereoActive() ? getEyeProjection(eye) : projectionMatrix);
    const auto modelViewGL = toGLLayout(modelViewMatrix);
    if (window.isStereoActive())
        glDrawBuffer(eye == 0 ? GL_BACK_LEFT : GL_BACK_RIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projectionGL.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelViewGL.data());
    return true;
}

niPoint3<float> niViewCamera::getViewingAxis() const
{
    const auto& m = modelViewMatrix;
    return {float(m[8]), float(m[9]), float(m[10])};
}

bool niViewCamera::fit(const std::vector<std::shared_ptr<iRenderer>>& renderers)
{
    niMatrix4d modelView = modelViewMatrix;
    niMatrix4d fitted = projectionMatrix;
    // The orthographic fit writes its projection into a copy, which is stored only when it
    // differs, so observers hear of a real change only.
    const bool done = projection == ORTHOGRAPHIC
                          ? fitOrthographic(renderers, modelView, fitted, viewport)
                          : fitPerspective(renderers, modelView, projectionMatrix, viewport);
    if (!done)
        return false;
    setModelViewMatrix(modelView);
    if (fitted != projectionMatrix)
        setProjectionMatrix(fitted);
    // Run after the new model-view is stored, since clipTo measures the scene through it.
    clipTo(renderers);
    return true;
}

void niViewCamera::clipTo(const std::vector<std::shared_ptr<iRenderer>>& renderers)
{
    double distance = 0, radius = 0, nearest = 0;
    // !(radius > 0) also rejects a NaN radius.
    if (!sceneSphere(renderers, modelViewMatrix, distance, radius, nearest) || !(radius > 0))
        return;
    // A centre behind the camera counts as distance 0: distance 50, radius 20 gives far 700 and
    // near 0.7, and a nearest point at 0.4 then lowers near to 0.2.
    const double farthest = kFarRoom * (std::max(distance, 0.0) + radius);
    if (!std::isfinite(farthest))
        return;
    zFar = farthest;
    zNear = farthest / kFarToNear;
    // A scene seen end-on may come nearer than that: the near plane then goes halfway to it.
    if (nearest > 0)
        zNear = std::min(zNear, nearest / 2);
    // The orthographic volume is symmetric about the camera.
    orthoNear = -farthest;
    orthoFar = farthest;
    rebuildProjection();
}

// Rebuilds the projection for new clipping distances without changing what the view shows
// across: the frustum keeps its angle; the orthographic volume keeps its zoom.
void niViewCamera::rebuildProjection()
{
    if (projection == PERSPECTIVE) {
        const double h = std::tan(radians(fieldOfView / 2)) * zNear;
        const double w = aspect * h;
        setProjectionMatrix(frustumMatrix(-w, w, -h, h, zNear, zFar));
        return;
    }
    niMatrix4d matrix = projectionMatrix;
    // Only the two depth elements are replaced; the x and y scales, which hold the zoom, stay.
    matrix[10] = -2 / (orthoFar - orthoNear);
    matrix[11] = -(orthoFar + orthoNear) / (orthoFar - orthoNear);
    setProjectionMatrix(matrix);
}

double niViewCamera::visibleHalfHeight() const
{
    // Element 5 is the y scale, so its inverse is the visible half height in world units.
    if (projection == ORTHOGRAPHIC)
        return 1 / projectionMatrix[5];
    const niPoint3<float>& centre = window.getRenderContext().pickedPoint;
    const double depth = -modelViewMatrix.transform(centre).z;
    // Clamped at zNear, so a centre behind or very near the camera still gives a positive height.
    return std::max(depth, zNear) * std::tan(radians(fieldOfView / 2));
}

void niViewCamera::switchProjection(int kind)
{
    if (kind == projection) {
        setProjection(kind, true);
        return;
    }
    // Measured before the switch, which rebuilds the projection.
    const double halfHeight = visibleHalfHeight();
    setProjection(kind, true);
    if (!(halfHeight > 0) || !std::isfinite(halfHeight) || viewport[3] <= 0)
        return;
    if (kind == ORTHOGRAPHIC) {
        // The new orthographic volume is viewport[3] / 2 high; zoom multiplies the y scale by
        // factor, so a 600-pixel view and halfHeight 150 give factor 2 and 1 / m[5] = 150.
        const double factor = viewport[3] / 2.0 / halfHeight;
        zoom(factor);
        return;
    }
    // Perspective: move along the viewing direction until the rotation centre lies at the depth
    // where the frustum is as high as the orthographic volume was.
    const niPoint3<float>& centre = window.getRenderContext().pickedPoint;
    const double depth = -modelViewMatrix.transform(centre).z;
    const double wanted = halfHeight / std::tan(radians(fieldOfView / 2));
    // Moves along the camera's z so the centre ends at the wanted depth: halfHeight 100 at 45
    // degrees wants about 241.
    setModelViewMatrix(translationMatrix(0, 0, depth - wanted) * modelViewMatrix);
}

void niViewCamera::setProjectionMatrix(const niMatrix4d& matrix)
{
    projectionMatrix = matrix;
    notify();
}

void niViewCamera::setModelViewMatrix(const niMatrix4d& matrix)
{
    modelViewMatrix = matrix;
    notify();
}

void niViewCamera::addObserver(Observer observer)
{
    observers.push_back(std::move(observer));
}

void niViewCamera::notify()
{
    for (const auto& observer : observers)
        observer(*this);
}

void niViewCamera::onLeftDown(wxMouseEvent& event, niRenderWindow& view)
{
    onButton(event, view, leftHeld, true);
}

void niViewCamera::onLeftUp(wxMouseEvent& event, niRenderWindow& view)
{
    onButton(event, view, leftHeld, false);
}

void niViewCamera::onRightDown(wxMouseEvent& event, niRenderWindow& view)
{
    onButton(event, view, rightHeld, true);
}

void niViewCamera::onRightUp(wxMouseEvent& event, niRenderWindow& view)
{
    onButton(event, view, rightHeld, false);
}

void niViewCamera::onMiddleDown(wxMouseEvent& event, niRenderWindow& view)
{
    onButton(event, view, middleHeld, true);
}

void niViewCamera::onMiddleUp(wxMouseEvent& event, niRenderWindow& view)
{
    onButton(event, view, middleHeld, false);
}

void niViewCamera::onButton(wxMouseEvent& event, niRenderWindow& view, bool& held, bool down)
{
    if (!isEnabled())
        return;
    // The pressed position becomes the start of the first motion's delta.
    held = down;
    if (down)
        previous = event.GetPosition();
    // While any button is held the view sends input here; releasing the last one ends capture and
    // redraws with interacting cleared.
    if (leftHeld || rightHeld || middleHeld) {
        view.captureInput(this);
        event.Skip();
        return;
    }
    view.releaseInput(this);
    RenderContext& context = view.getRenderContext();
    if (context.interacting) {
        context.interacting = 0;
        view.refresh();
    }
}

void niViewCamera::onMotion(wxMouseEvent& event, niRenderWindow& view)
{
    if (!isEnabled())
        return;
    // Middle, or left and right together, pans; any other mix with middle also pans.
    const bool panning = middleHeld || (leftHeld && rightHeld);
    const bool rightOnly = rightHeld && !leftHeld && !middleHeld;
    const bool leftOnly = leftHeld && !rightHeld && !middleHeld;
    if (!panning && !rightOnly && !leftOnly)
        return;
    // Marks the render context as being in an interaction until all buttons are released.
    view.getRenderContext().interacting = 1;
    const wxPoint position = event.GetPosition();
    const int dx = position.x - previous.x;
    const int dy = position.y - previous.y;
    if (panning)
        pan(position.x, position.y);
    else if (rightOnly && projection == ORTHOGRAPHIC)
        zoom(1 + dominant(dx, dy) * kZoomPerPixel);
    else if (rightOnly)
        dolly(dominant(dx, dy));
    else
        rotate(dx, dy);
    view.refresh();
    // Updated after pan, which reads previous as the old cursor position.
    previous = position;
    event.Skip();
}

void niViewCamera::onCaptureLost(niRenderWindow&)
{
    // Clearing the buttons stops later motion from moving the camera.
    leftHeld = rightHeld = middleHeld = false;
}

void niViewCamera::onWheel(wxMouseEvent& event, niRenderWindow& view)
{
    const int rotation = event.GetWheelRotation();
    // One wheel notch of 120 units dollies 72 units, or zooms orthographically by 1.036.
    if (projection == PERSPECTIVE)
        dolly(rotation * kWheelDollyPerUnit);
    else
        zoom(1 + rotation * kWheelZoomPerUnit);
    view.refresh();
    event.Skip();
}

void niViewCamera::rotate(int dx, int dy)
{
    const niPoint3<float> centre = window.getRenderContext().pickedPoint;
    const auto& m = modelViewMatrix;
    const niPoint3<float> cameraY{float(m[4]), float(m[5]), float(m[6])};
    const niPoint3<float> cameraX{float(m[0]), float(m[1]), float(m[2])};
    // Translates the centre to the origin, turns about the camera's y and x axes, read from the
    // model-view, and moves it back, so the scene turns about the picked point.
    const niMatrix4d r =
        niMatrix4d::translation(centre) * niMatrix4d::rotation(dx * kDragRadiansPerPixel, cameraY) *
        niMatrix4d::rotation(dy * kDragRadiansPerPixel, cameraX) * niMatrix4d::translation(-centre);
    setModelViewMatrix(modelViewMatrix * r);
}

void niViewCamera::pan(int x, int y)
{
    const niPoint3<float> centre = window.getRenderContext().pickedPoint;
    const WindowPoint projected =
        projectToWindow({centre.x, centre.y, centre.z}, modelViewMatrix, projectionMatrix, viewport);
    double depth = projected.depth;
    // A depth past the far plane is mirrored back into range: 1.2 becomes 0.8.
    if (depth > 1)
        depth = std::fabs(1 - (depth - 1));
    const double height = viewport[3];
    // GL window y grows upwards, so the mouse y is flipped against the viewport height.
    const auto current =
        unprojectFromWindow({double(x), height - y, depth}, modelViewMatrix, projectionMatrix, viewport);
    const auto before = unprojectFromWindow({double(previous.x), height - previous.y, depth}, modelViewMatrix,
                                            projectionMatrix, viewport);
    // The world distance between the old and new cursor positions at the centre's depth, so the
    // point under the cursor follows it.
    const niPoint3<float> shift(float(current.x - before.x), float(current.y - before.y),
                                float(current.z - before.z));
    setModelViewMatrix(modelViewMatrix * niMatrix4d::translation(shift));
}

void niViewCamera::zoom(double factor)
{
    // Scales x and y only; a factor above 1 magnifies.
    setProjectionMatrix(projectionMatrix * scaleMatrix(factor, factor, 1));
}

void niViewCamera::dolly(double distance)
{
    niPoint3<float> axis = getViewingAxis();
    niTypes::normalize(axis);
    // Normalised first, so distance is in world units along the viewing axis.
    setModelViewMatrix(modelViewMatrix * niMatrix4d::translation(axis * float(distance)));
}

bool niViewCamera::OnCommand(const std::string& command, niCommandResults* results)
{
    switch (findCommandCode(command)) {
    case CAMERA_HOME:
        lookAt(homeEye, homeTarget, homeUp, false);
        return true;
    case CAMERA_PERSPECTIVE:
        switchProjection(PERSPECTIVE);
        return true;
    case CAMERA_ORTHO:
        switchProjection(ORTHOGRAPHIC);
        return true;
    case CAMERA_PROJECTION_GET:
        if (results)
            results->value = projection;
        return true;
    default:
        return false;
    }
}

void niViewCamera::getCommandList(std::vector<niCommandDescription>& list) const
{
    const auto& table = cameraCommands();
    list.insert(list.end(), table.begin(), table.end());
}

void niViewCamera::render(RenderContext& context)
{
    if (!context.pointValid)
        return;
    const niPoint3<float>& centre = context.pickedPoint;
    const WindowPoint at =
        projectToWindow({centre.x, centre.y, centre.z}, modelViewMatrix, projectionMatrix, viewport);
    // Measures how long, in world units, a 100-by-100-pixel step is at the centre's depth.
    const auto corner0 = unprojectFromWindow(at, modelViewMatrix, projectionMatrix, viewport);
    const auto corner1 =
        unprojectFromWindow({at.x + 100, at.y + 100, at.depth}, modelViewMatrix, projectionMatrix, viewport);
    const double diagonal = std::sqrt((corner1.x - corner0.x) * (corner1.x - corner0.x) +
                                      (corner1.y - corner0.y) * (corner1.y - corner0.y) +
                                      (corner1.z - corner0.z) * (corner1.z - corner0.z));
    if (!(diagonal > 0) || !std::isfinite(diagonal))
        return;
    const double k = 100 / diagonal;
    // A sphere of fewer than four slices is no sphere at all; close up it would vanish.
    const int slices = std::max(4, static_cast<int>(10 / k));

    // Restores texture, lighting, depth test and colour state for the renderers drawn after this
    // one.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glColor4f(1, 0, 0, 1);
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, 2 / k, slices, slices);
    gluDeleteQuadric(quadric);
    glPopMatrix();
    glPopAttrib();
}

bool niViewCamera::appendItems(wxMenu& menu, iIDTranslator& translator)
{
    auto* camera = new wxMenu;
    camera->AppendRadioItem(translator.toGlobal(ITEM_ORTHO), _("Ortho"))->Check(projection == ORTHOGRAPHIC);
    camera->AppendRadioItem(translator.toGlobal(ITEM_PERSPECTIVE), _("Perspective"))
        ->Check(projection == PERSPECTIVE);
    menu.AppendSubMenu(camera, _("Camera"));
    return true;
}

void niViewCamera::onMenuCommand(int localId, niRenderWindow& view)
{
    if (localId == ITEM_ORTHO)
        OnCommand(cameraCommands()[CAMERA_ORTHO].name, nullptr);
    else if (localId == ITEM_PERSPECTIVE)
        OnCommand(cameraCommands()[CAMERA_PERSPECTIVE].name, nullptr);
    else
        return;
    view.refresh();
}

} // namespace niControls
