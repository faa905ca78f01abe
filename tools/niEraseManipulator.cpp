/*
 * Runs the eraser over every renderable surface of a render window, in two modes. In circle mode a
 * painted stroke hides what lies under it when the stroke ends. In sphere mode, while Ctrl and the
 * left button are held, vertices within reach of a 3D sphere are hidden as it moves over the
 * surface. During a run, erasing only clears entries in the renderers' triangle and vertex
 * visibility masks. begin prepares masks or octrees, hides current selections and pauses the
 * selector. finish either removes the hidden elements and pushes one undo step, or reverts, then
 * restores renderers and the selector through endRun. Toolbar buttons, the context submenu and
 * named commands all change mode through setMode.
 */
#include "tools/niEraseManipulator.h"

#include "geometry/niRemoveHidden.h"
#include "toolbar/niButtonGroup.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "tools/niBrushScale.h"
#include "tools/niBrushShapes.h"
#include "tools/niDepthGrab.h"
#include "tools/niEditSteps.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niStrokeHide.h"
#include "tools/niSurfacePick.h"
#include "view/MouseState.h"
#include "view/glMatrices.h"
#include "view/iIDTranslator.h"
#include "view/iViewToolbar.h"
#include "view/niCommandResults.h"
#include "view/niCommandTables.h"
#include "view/niFrameBufferObject.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <wx/event.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace niControls {

using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// These flags are set on each renderer whose masks the eraser fills and are cleared again in
// finish.
constexpr int kHiddenFlags = niPolySurfRenderer::HIDE_TRIANGLES | niPolySurfRenderer::HIDE_VERTICES;
// Derived data the sphere preparation asks for: vertex triangles, neighbours, boundary vertices
// and vertex normals.
constexpr int kSphereUpdate = 0x40016;

// Returns null for renderers that do not draw a polygon surface; every caller skips those targets.
niPolySurfRenderer* surfaceRenderer(const std::shared_ptr<iRenderer>& renderer)
{
    return dynamic_cast<niPolySurfRenderer*>(renderer.get());
}

// Gives the renderer masks of one entry per triangle and per vertex, all visible, unless it has
// them already.
void ensureMasks(niPolySurfRenderer& renderer)
{
    // Sizes are compared rather than emptiness, so masks sized for other element counts are reset
    // to all visible.
    const auto& surface = *renderer.surface();
    if (renderer.triangleVisibility().size() != surface.triangles().size())
        renderer.triangleVisibility().assign(surface.triangles().size(), 1);
    if (renderer.vertexVisibility().size() != surface.vertices().size())
        renderer.vertexVisibility().assign(surface.vertices().size(), 1);
}

// commit relies on this so that removals never use masks built for other element counts.
bool masksMatch(niPolySurfRenderer& renderer)
{
    const auto& surface = *renderer.surface();
    return renderer.triangleVisibility().size() == surface.triangles().size() &&
           renderer.vertexVisibility().size() == surface.vertices().size();
}

void hideSelection(niPolySurfRenderer& renderer)
{
    const auto& surface = *renderer.surface();
    const auto& triangles = surface.triangles();
    const std::size_t vertexCount = surface.vertices().size();
    auto& triangleVisible = renderer.triangleVisibility();
    auto& vertexVisible = renderer.vertexVisibility();
    // A vertex selection hides each touching triangle as well as the vertices. isSelected checks
    // bounds, so a mask shorter than the vertex list reads as unselected.
    if (renderer.selectionType() == iRenderer::SELECT_VERTEX && vertexCount > 0) {
        const std::vector<unsigned char>& selected = renderer.selectedMask();
        const auto isSelected = [&](int v) {
            return v >= 0 && std::size_t(v) < selected.size() && selected[std::size_t(v)] != 0;
        };
        for (std::size_t k = 0; k < triangles.size(); ++k) {
            const auto& t = triangles[k];
            if (isSelected(t.x) || isSelected(t.y) || isSelected(t.z))
                triangleVisible[k] = 0;
        }
        for (int v : renderer.selection()) {
            if (v >= 0 && std::size_t(v) < vertexCount)
                vertexVisible[std::size_t(v)] = 0;
        }
    } else if (renderer.selectionType() == iRenderer::SELECT_POLYGON) {
        // The selected polygons are hidden first, and the vertex mask is then derived from the
        // triangle mask.
        for (int k : renderer.selection()) {
            if (k >= 0 && std::size_t(k) < triangles.size())
                triangleVisible[std::size_t(k)] = 0;
        }
        hideVerticesOfHiddenTriangles(triangles, triangleVisible, vertexVisible);
    }
}

// Hides every triangle with a corner among the vertices just hidden, through the surface's
// vertex triangles when they are built, else by a pass over all triangles.
void hideTrianglesOf(const niTypes::niPolySurface& surface, const std::vector<int>& vertices,
                     std::vector<unsigned char>& triangleVisible,
                     const std::vector<unsigned char>& vertexVisible)
{
    // offsets[v] up to offsets[v + 1] index the triangles of vertex v in list. The size test shows
    // whether those arrays belong to the current vertex count.
    const auto& offsets = surface.vertexTriangleOffsets();
    const auto& list = surface.vertexTriangles();
    if (offsets.size() == surface.vertices().size() + 1) {
        for (int v : vertices) {
            for (int i = offsets[std::size_t(v)]; i < offsets[std::size_t(v) + 1]; ++i)
                triangleVisible[std::size_t(list[std::size_t(i)])] = 0;
        }
        return;
    }
    // Any corner whose mask entry is 0 hides the triangle, including vertices hidden by earlier
    // passes.
    const auto hidden = [&](int v) {
        return v >= 0 && std::size_t(v) < vertexVisible.size() && !vertexVisible[v];
    };
    const auto& triangles = surface.triangles();
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        if (hidden(triangles[k].x) || hidden(triangles[k].y) || hidden(triangles[k].z))
            triangleVisible[k] = 0;
    }
}

} // namespace

niEraseManipulator::niEraseManipulator(niRenderWindow& owner) : window(owner)
{
    // Circle mode draws as an overlay; setMode moves sphere mode to the final layer.
    layer = LAYER_OVERLAY;
}

niEraseManipulator::~niEraseManipulator() = default;

niEraseManipulator& niEraseManipulator::install(niRenderWindow& view, niToolbarGL* toolbar,
                                                int eraserButtonId)
{
    // The reference is taken before ownership moves into the view.
    auto owned = std::make_unique<niEraseManipulator>(view);
    niEraseManipulator& eraser = *owned;
    if (toolbar)
        eraser.attachModeButtons(*toolbar, eraserButtonId);
    view.getMenuCollection().addMenu(&eraser);
    view.addManipulator(std::move(owned));
    return eraser;
}

void niEraseManipulator::attachModeButtons(niToolbarGL& toolbar, int besideId)
{
    niTBButtonParams head;
    // With a neighbour id, the group hangs below that button at the member gap; without one, it
    // sits at fixed offsets from the toolbar's top right.
    head.x = besideId != 0 ? niTBButton::kMemberGap : kModeGroupLeft;
    head.y = besideId != 0 ? 0 : kModeGroupTop;
    head.anchor = besideId != 0 ? niTBElement::BELOW : niTBElement::TOP_RIGHT;
    head.relativeToId = besideId;
    head.visible = false;
    head.tooltip = _("Eraser mode").ToStdWstring();
    // The starting pressed member is mode - MODE_CIRCLE, matching the circle-then-sphere order of
    // the list.
    const std::vector<int> ids =
        niAddButtonGroup(toolbar, this, head,
                         {{"tb_erase_circle", _("Erase with a circle").ToStdWstring()},
                          {"tb_erase_sphere", _("Erase with a sphere").ToStdWstring()}},
                         mode - MODE_CIRCLE);
    // modeButtons[0] is then used as the group head, and [1] and [2] as the circle and sphere
    // buttons.
    std::copy(ids.begin(), ids.end(), modeButtons.begin());
    modeToolbar = &toolbar;
}

void niEraseManipulator::showModeButtons(bool shown)
{
    if (!modeToolbar)
        return;
    // An open group is closed before it is hidden.
    if (niTBButton* head = modeToolbar->findButton(modeButtons[0]); head && !shown)
        head->closeGroup();
    modeToolbar->setVisible(modeButtons[0], shown);
    modeToolbar->requestRedraw();
}

void niEraseManipulator::setSelector(niEventListener* value, std::function<bool()> visibleOnly)
{
    selector = value;
    selectorVisibleOnly = std::move(visibleOnly);
}

void niEraseManipulator::setMode(int value)
{
    mode = value;
    // The sphere is drawn with depth testing in the final layer, while the circle is a flat
    // overlay.
    layer = mode == MODE_SPHERE ? LAYER_FINAL : LAYER_OVERLAY;
    niTBButton* chosen =
        modeToolbar ? modeToolbar->findButton(modeButtons[mode == MODE_SPHERE ? 2 : 1]) : nullptr;
    // The button is pressed only when it does not already show the mode, which avoids a needless
    // redraw.
    if (chosen && !chosen->isPressed()) {
        chosen->press(niTBButton::PRESS_SET);
        modeToolbar->requestRedraw();
    }
    // Nothing is built without a run, or when every target already has an octree.
    if (!hasTargets() || octrees.size() == targets.size())
        return;
    // A surface the octree cannot hold (a coordinate that is no number) leaves the sphere
    // without octrees: it then erases nothing instead of ending the program.
    try {
        prepareSphere();
    } catch (const std::exception&) {
        octrees.clear();
    }
}

void niEraseManipulator::grow()
{
    resize(kGrowFactor);
}

void niEraseManipulator::shrink()
{
    resize(kShrinkFactor);
}

void niEraseManipulator::resize(float factor)
{
    // The bounds are on screen: the sphere's in model units at its centre, or else at the
    // surfaces' centre.
    float& radius = mode == MODE_SPHERE ? sphereRadius : circleRadius;
    const niViewCamera& camera = window.getCamera();
    // The sphere radius is in model units, so its pixel bounds are scaled by the world size of one
    // pixel at the sphere centre, or at the surfaces' centre when no centre is known. The circle
    // radius is already in pixels.
    const float perPixel =
        mode == MODE_SPHERE ? niBrushScale::worldPerPixel(camera, centreValid ? centre : anchor) : 1.0f;
    const float lowest = kMinCircleRadius * perPixel;
    const float highest = std::floor(niBrushScale::halfViewPixels(camera)) * perPixel;
    const float next = radius * factor;
    // A step that would cross a bound is dropped, not clamped. Example: a circle of 380 with half
    // the view at 400 pixels stays 380 when grown by 1.25 to 475.
    if (next >= lowest && next <= highest)
        radius = next;
}

bool niEraseManipulator::canBegin() const
{
    RendererList surfaces;
    window.getRendererCollection().getSurfaceRenderers(surfaces, niRendererCollection::FILTER_RENDERABLE);
    // Only whether a renderable surface exists is checked; begin gathers the list again.
    return !surfaces.empty();
}

bool niEraseManipulator::begin(const RendererList&, RenderContext&)
{
    // The list passed in is ignored; the targets are all renderable surfaces of the window.
    RendererList surfaces;
    window.getRendererCollection().getSurfaceRenderers(surfaces, niRendererCollection::FILTER_RENDERABLE);
    if (surfaces.empty())
        return false;
    // Any exception from preparation ends the run through endRun, which also restores a selector
    // that was already paused.
    try {
        targets = surfaces;
        sizeSphere();
        if (mode == MODE_SPHERE)
            prepareSphere();
        else
            prepareCircleMasks();
        // Without a place given, the mode group goes to the view's toolbar at the first run.
        if (!modeToolbar) {
            if (auto* toolbar = dynamic_cast<niToolbarGL*>(window.getToolbar()))
                attachModeButtons(*toolbar, 0);
        }
        // endRun gives the selector back the enabled state remembered here.
        if (selector) {
            savedSelectorState = selector->isEnabled();
            selectorPaused = true;
            selector->setEnabled(false);
        }
        // Current selections count as already erased: their elements are hidden, and commit
        // removes them with the rest.
        eraseSelections();
        showHint(_("Hold ctrl to activate eraser. Scroll mouse wheel to change brush size").ToStdWstring());
        showModeButtons(true);
        return true;
    } catch (...) {
        endRun();
        return false;
    }
}

void niEraseManipulator::sizeSphere()
{
    niTypes::niPoint3<float> sum{0.0f, 0.0f, 0.0f};
    int count = 0;
    for (const auto& target : targets) {
        if (const niPolySurfRenderer* renderer = surfaceRenderer(target)) {
            // The anchor is the plain mean of the surface centres, not weighted by size.
            sum = sum + niBrushScale::surfaceCentre(*renderer);
            ++count;
        }
    }
    if (count == 0)
        return;
    anchor = sum * (1.0f / float(count));
    // A share that is not positive leaves the previous sphere radius.
    if (const float sized = niBrushScale::viewShare(window.getCamera(), anchor, kStartSphereShare);
        sized > 0.0f)
        sphereRadius = sized;
}

void niEraseManipulator::prepareSphere()
{
    // Each target gets one octree at the same index. Targets without vertices keep an empty one,
    // which eraseInSphere skips.
    octrees.assign(targets.size(), PointOctree());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        niPolySurfRenderer* renderer = surfaceRenderer(targets[i]);
        if (!renderer || !renderer->surface() || renderer->surface()->vertices().empty())
            continue;
        renderer->surface()->update(kSphereUpdate);
        octrees[i].build(renderer->surface()->vertices(), sphereRadius);
    }
}

void niEraseManipulator::prepareCircleMasks()
{
    for (const auto& target : targets) {
        niPolySurfRenderer* renderer = surfaceRenderer(target);
        if (!renderer || !renderer->surface())
            continue;
        auto& surface = *renderer->surface();
        if (!surface.triangles().empty()) {
            surface.update(niTypes::niSurface::VERTEX_TRIANGLES);
            // Masks are reset to all visible even when the renderer already had masks of the right
            // size.
            renderer->triangleVisibility().assign(surface.triangles().size(), 1);
        }
        if (!surface.vertices().empty())
            renderer->vertexVisibility().assign(surface.vertices().size(), 1);
    }
}

void niEraseManipulator::eraseSelections()
{
    for (const auto& target : targets) {
        niPolySurfRenderer* renderer = surfaceRenderer(target);
        if (!renderer || !renderer->surface())
            continue;
        // A target whose masks cannot be made keeps its selection visible; the others go on.
        try {
            ensureMasks(*renderer);
            hideSelection(*renderer);
        } catch (const std::exception&) {
        }
        // The hide flags are set even when the masks could not be made.
        renderer->setHiddenFlags(renderer->hiddenFlags() | kHiddenFlags);
    }
}

void niEraseManipulator::finish(bool revert, RenderContext&)
{
    // The overlay is closed before committing, so an unfinished circle stroke is dropped rather
    // than applied.
    overlay.end();
    painting = false;
    if (!revert)
        commit();
    for (const auto& target : targets) {
        if (niPolySurfRenderer* renderer = surfaceRenderer(target)) {
            renderer->setHiddenFlags(renderer->hiddenFlags() & ~kHiddenFlags);
            // Swapping with an empty vector frees the masks' memory, which clear would keep.
            std::vector<unsigned char>().swap(renderer->triangleVisibility());
            std::vector<unsigned char>().swap(renderer->vertexVisibility());
        }
        // Every target ends with an empty object selection, whether the run was reverted or not.
        target->setSelection(SELECT_OBJECT, {});
    }
    endRun();
}

void niEraseManipulator::endRun()
{
    // endRun is also the cleanup path of a failed begin; selectorPaused keeps it from touching a
    // selector that was never paused.
    targets.clear();
    octrees.clear();
    cursor = {-1, -1};
    centreValid = false;
    if (selector && selectorPaused)
        selector->setEnabled(savedSelectorState);
    selectorPaused = false;
    showHint({});
    showModeButtons(false);
}

void niEraseManipulator::commit()
{
    std::vector<niEraseStep::Target> erased;
    for (const auto& target : targets) {
        auto renderer = std::dynamic_pointer_cast<niPolySurfRenderer>(target);
        // The loop stops at the first target that is not a surface renderer, has no surface or has
        // masks of the wrong size. Targets after it are not committed.
        if (!renderer || !renderer->surface() || !masksMatch(*renderer))
            break;
        // The selection is taken before removal so that undo can set it back.
        niEraseStep::Target step{renderer, {}, renderer->selectionType(), renderer->selection()};
        // A surface that cannot be rewritten stays as it was; its masks still go below.
        try {
            // Only surfaces where removeHiddenElements reports a removal get an entry; step.erased
            // receives what was removed.
            if (niTypes::removeHiddenElements(*renderer->surface(), renderer->vertexVisibility(),
                                              renderer->triangleVisibility(), &step.erased))
                erased.push_back(std::move(step));
        } catch (const std::exception&) {
        }
    }
    // All surfaces share one step, so a single undo brings back the whole run.
    if (!erased.empty())
        window.getHistory().push(std::make_unique<niEraseStep>(std::move(erased)));
}

void niEraseManipulator::showHint(const std::wstring& text)
{
    if (iViewToolbar* toolbar = window.getToolbar())
        toolbar->showHint(text);
}

bool niEraseManipulator::lookUpCentre(const wxPoint& point)
{
    centreValid = false;
    niPoint3<float> found;
    // centreValid was cleared first, so a miss hides the sphere.
    if (!niSurfacePick::pointUnder(window, targets, point.x, point.y, found))
        return false;
    centre = found;
    centreValid = true;
    return true;
}

void niEraseManipulator::onLeftDown(wxMouseEvent& event, niRenderWindow&)
{
    mouse(event);
}

void niEraseManipulator::onLeftUp(wxMouseEvent& event, niRenderWindow&)
{
    mouse(event);
}

void niEraseManipulator::onMotion(wxMouseEvent& event, niRenderWindow&)
{
    mouse(event);
}

void niEraseManipulator::mouse(wxMouseEvent& event)
{
    if (!hasTargets())
        return;
    // The event's own position: the system pointer may already be elsewhere.
    const wxPoint point = event.GetPosition();
    if (mode == MODE_SPHERE)
        sphereMouse(event, point);
    else
        circleMouse(event, point);
}

void niEraseManipulator::sphereMouse(wxMouseEvent& event, const wxPoint& point)
{
    // Clearing centreValid on every event makes the sphere follow the pointer only while a surface
    // lies under it.
    layer = LAYER_FINAL;
    centreValid = false;
    // The cursor is kept while Ctrl is held so that the wheel sizes the sphere too.
    cursor = event.ControlDown() ? point : wxPoint(-1, -1);
    if (!event.ControlDown() || !lookUpCentre(point)) {
        window.redrawOverlay();
        return;
    }
    // Erasing needs the left button as well as Ctrl; Ctrl alone only moves the preview.
    const bool erased = leftHeld(event) && eraseInSphere(centre);
    // Skip marks the event as taken here, as in onWheel.
    event.Skip();
    // A full refresh is needed only when visibility changed; otherwise redrawing the overlay is
    // enough.
    if (erased)
        window.refresh();
    else
        window.redrawOverlay();
}

void niEraseManipulator::circleMouse(wxMouseEvent& event, const wxPoint& point)
{
    layer = LAYER_OVERLAY;
    bool committed = false;
    if (event.ControlDown() && leftHeld(event)) {
        // The first event of a stroke opens the overlay. If the start fails, the event is dropped
        // and the cursor and drawing stay as they were.
        if (!painting && !startStroke())
            return;
        overlay.stampAtWindow(point);
        painting = true;
    } else if (painting) {
        // Releasing Ctrl or the button ends the stroke, which is applied with the scene buffer
        // bound when one exists.
        niFrameBufferObject* scene = window.getBuffer(niRenderWindow::BUFFER_SCENE, 0);
        if (scene)
            scene->bind();
        commitStroke();
        if (scene)
            scene->unbind();
        painting = false;
        committed = true;
    }
    if (event.ControlDown()) {
        cursor = point;
        event.Skip();
    } else {
        cursor = {-1, -1};
    }
    if (committed)
        window.refresh();
    else
        window.redrawOverlay();
}

bool niEraseManipulator::startStroke()
{
    auto* toolbar = dynamic_cast<niToolbarGL*>(window.getToolbar());
    const std::array<int, 4> viewport = window.getCamera().getViewport();
    const wxSize display = wxGetDisplaySize();
    // side is the stamp diameter: radius 10 gives int(21.0) = 21 pixels, an odd side whose disc
    // centre falls on pixel 10.
    const int side = int(2.0f * circleRadius + 1.0f);
    // A viewport larger than the display is refused before an overlay of its size is made, as is a
    // toolbar that is not a GL toolbar.
    if (!toolbar || viewport[2] > display.GetWidth() || viewport[3] > display.GetHeight() || side < 1) {
        overlay.end();
        return false;
    }
    // RGBA (100, 0, 0, 100) in the picture's blue-green-red-alpha order.
    return overlay.begin(toolbar, this, viewport[2], viewport[3], niCircularMask(side), {{0, 0, 100, 100}});
}

void niEraseManipulator::commitStroke()
{
    if (!overlay.isActive())
        return;
    // The mask is copied and its geometry read before overlay.end closes the overlay.
    const std::vector<unsigned char> mask = overlay.paintedMask();
    const niTypes::niImage<unsigned char>& picture = overlay.getPicture();
    StrokeView view;
    view.mask = &mask;
    view.maskWidth = picture.width;
    view.maskHeight = picture.height;
    view.originX = overlay.getOrigin().x;
    view.originY = overlay.getOrigin().y;
    overlay.end();

    // What is visible is read from the depth of the complete scene, never a partial frame.
    window.completeScene();
    // Eye 0 is applied so the matrices read below are those the scene uses.
    window.getCamera().applyEye(0);
    std::array<int, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const wxSize display = wxGetDisplaySize();
    if (viewport[2] > display.GetWidth() || viewport[3] > display.GetHeight())
        return;
    view.viewportWidth = viewport[2];
    view.viewportHeight = viewport[3];
    GLdouble projection[16];
    GLdouble modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    const niMatrix4d sceneMatrix = fromGLLayout(projection) * fromGLLayout(modelView);
    niTypes::niImage<float> depth;
    // Without a callback, only visible elements are erased; with one, its answer decides whether
    // depth is read.
    const bool visibleOnly = !selectorVisibleOnly || selectorVisibleOnly();
    if (visibleOnly) {
        // A depth picture that does not cover the viewport cannot tell what is visible.
        niFrameBufferObject* scene = window.getBuffer(niRenderWindow::BUFFER_SCENE, 0);
        if (!scene)
            return;
        scene->bind();
        const bool grabbed = niTypes::niGrabDepth(depth);
        scene->unbind();
        // A failed grab or a size mismatch returns without erasing anything.
        if (!grabbed || depth.width != viewport[2] || depth.height != viewport[3])
            return;
        view.depth = &depth;
    }
    for (const auto& target : targets) {
        niPolySurfRenderer* renderer = surfaceRenderer(target);
        if (!renderer || !renderer->surface())
            continue;
        // For each target, the full object-to-clip matrix and its inverse are set; a matrix that
        // cannot be inverted skips the target.
        view.matrix = sceneMatrix * renderer->getTransform();
        if (!invertMatrix(view.matrix, view.inverse))
            continue;
        ensureMasks(*renderer);
        hideUnderStroke(view, renderer->surface()->vertices(), renderer->surface()->triangles(),
                        renderer->triangleVisibility(), renderer->vertexVisibility());
        renderer->setHiddenFlags(renderer->hiddenFlags() | kHiddenFlags);
    }
}

bool niEraseManipulator::eraseInSphere(const niPoint3<float>& worldCentre)
{
    if (octrees.size() != targets.size())
        return false;
    bool erased = false;
    std::vector<int> found;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        niPolySurfRenderer* renderer = surfaceRenderer(targets[i]);
        if (!renderer || !renderer->surface() || octrees[i].points().empty())
            continue;
        const niMatrix4d transform = renderer->getTransform();
        // scale is the length of the transform's first column and is used as a uniform scale, so a
        // world radius r becomes r / scale in model units. Example: scale 2 and radius 10 search
        // within 5.
        const double scale = std::sqrt(transform[0] * transform[0] + transform[4] * transform[4] +
                                       transform[8] * transform[8]);
        niMatrix4d inverse;
        if (scale <= 0.0 || !invertMatrix(transform, inverse))
            continue;
        found.clear();
        octrees[i].pointsInSphere(inverse.transform(worldCentre), float(sphereRadius / scale), found);
        if (found.empty())
            continue;
        ensureMasks(*renderer);
        auto& vertexVisible = renderer->vertexVisibility();
        std::vector<int> newlyHidden;
        for (int v : found) {
            // Only vertices that were still visible count as newly hidden, so passing over the
            // same spot again does no triangle work.
            if (v >= 0 && std::size_t(v) < vertexVisible.size() && vertexVisible[std::size_t(v)]) {
                vertexVisible[std::size_t(v)] = 0;
                newlyHidden.push_back(v);
            }
        }
        hideTrianglesOf(*renderer->surface(), newlyHidden, renderer->triangleVisibility(), vertexVisible);
        renderer->setHiddenFlags(renderer->hiddenFlags() | kHiddenFlags);
        erased = erased || !newlyHidden.empty();
    }
    return erased;
}

void niEraseManipulator::onWheel(wxMouseEvent& event, niRenderWindow&)
{
    if (!event.ControlDown())
        return;
    // Taken, so that the camera does not zoom while the brush is sized.
    event.Skip();
    // Without a run, or with no cursor because Ctrl was not held at the last event, the wheel is
    // taken but sizes nothing.
    if (!hasTargets() || cursor == wxPoint(-1, -1))
        return;
    if (event.GetWheelRotation() > 0)
        grow();
    else
        shrink();
    window.redrawOverlay();
}

void niEraseManipulator::onKeyDown(wxKeyEvent& event, niRenderWindow&)
{
    // Brackets size the brush with or without Ctrl, in both their plain and shifted forms.
    switch (event.GetKeyCode()) {
    case '[':
    case '{':
        shrink();
        event.Skip();
        break;
    case ']':
    case '}':
        grow();
        event.Skip();
        break;
    default:
        break;
    }
    // A held Ctrl shows the brush at the key event's position, and in sphere mode looks up the
    // centre so the sphere appears before the mouse moves.
    if (event.ControlDown()) {
        cursor = event.GetPosition();
        if (mode == MODE_SPHERE)
            lookUpCentre(cursor);
    } else {
        cursor = {-1, -1};
    }
    window.redrawOverlay();
}

void niEraseManipulator::onKeyUp(wxKeyEvent& event, niRenderWindow&)
{
    // Only releasing Ctrl hides the brush.
    if (event.GetKeyCode() != WXK_CONTROL)
        return;
    centreValid = false;
    cursor = {-1, -1};
    window.redrawOverlay();
}

bool niEraseManipulator::OnCommand(const std::string& command, niCommandResults* results)
{
    switch (findCommandCode(command)) {
    case ERASE_ACTIVATE:
        setEnabled(true);
        break;
    case ERASE_MODE_CIRCLE:
        setMode(MODE_CIRCLE);
        break;
    case ERASE_MODE_SPHERE:
        setMode(MODE_SPHERE);
        break;
    case ERASE_GET_MODE:
        if (results)
            results->value = mode;
        break;
    default:
        break;
    }
    // Activation goes on through the collection's activate; the commands never end the search.
    return false;
}

void niEraseManipulator::getCommandList(std::vector<niCommandDescription>& list) const
{
    const auto& table = eraseToolCommands();
    list.insert(list.end(), table.begin(), table.end());
}

bool niEraseManipulator::appendItems(wxMenu& menu, iIDTranslator& translator)
{
    // The submenu is offered only during a run of an enabled eraser.
    if (!isEnabled() || !hasTargets())
        return false;
    // AppendSubMenu hands ownership of the submenu to the parent menu.
    auto* modes = new wxMenu;
    modes->AppendRadioItem(translator.toGlobal(MENU_CIRCLE), _("Erase with a circle"))
        ->Check(mode == MODE_CIRCLE);
    modes->AppendRadioItem(translator.toGlobal(MENU_SPHERE), _("Erase with a sphere"))
        ->Check(mode == MODE_SPHERE);
    menu.AppendSubMenu(modes, _("Eraser mode"));
    return true;
}

void niEraseManipulator::onMenuCommand(int localId, niRenderWindow& view)
{
    if (localId != MENU_CIRCLE && localId != MENU_SPHERE)
        return;
    setMode(localId == MENU_SPHERE ? MODE_SPHERE : MODE_CIRCLE);
    view.redrawOverlay();
}

void niEraseManipulator::onPress(const TBEventInfo& info, int, int)
{
    // Only clicks on the two member buttons change mode; the head and other events are ignored.
    if (!(info.flags & TBEventInfo::FLAG_CLICK) || (info.id != modeButtons[1] && info.id != modeButtons[2]))
        return;
    setMode(info.id == modeButtons[2] ? MODE_SPHERE : MODE_CIRCLE);
    window.redrawOverlay();
}

void niEraseManipulator::onMotion(const TBEventInfo&, int x, int y)
{
    if (!painting)
        return;
    // Motion reported by the toolbar element continues the stroke only while painting.
    overlay.stamp({x, y});
    window.redrawOverlay();
}

void niEraseManipulator::onImageDraw(const TBEventInfo& info, niTypes::niImage<unsigned char>& image,
                                     unsigned char*)
{
    // Only the overlay's own element receives the stroke picture.
    if (info.id == overlay.getElementId())
        overlay.copyInto(image);
}

void niEraseManipulator::render(RenderContext&)
{
    if (mode == MODE_SPHERE)
        drawSphere();
    else
        drawCircle();
}

void niEraseManipulator::drawSphere()
{
    if (!centreValid)
        return;
    // The mesh is rebuilt only when the radius changed, and it is styled after each successful
    // build.
    if (sphere.radius() != sphereRadius &&
        sphere.build(sphereRadius, kSphereSubdivisions, kSphereSubdivisions,
                     niPoint3<float>(0.0f, 0.0f, 0.0f))) {
        sphere.getRenderSettings().backfaceMode = RenderSettings::BACKFACE_SHOW;
        sphere.setSurfaceColour(255, 255, 255);
        sphere.setAlpha(100);
        sphere.setDepthSorted(true);
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    // Depth is tested but not written, so the translucent sphere does not hide what lies behind it
    // from later drawing.
    glDepthMask(GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    sphere.drawFull(false);
    glPopMatrix();
    // Depth writes are switched back on for the drawing that follows.
    glDepthMask(GL_TRUE);
}

void niEraseManipulator::drawCircle() const
{
    if (cursor == wxPoint(-1, -1))
        return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    // int truncates the radius, so 10.7 draws a circle of radius 10 in window pixels around the
    // cursor.
    const std::vector<wxPoint> outline = niCircleOutline(int(circleRadius), cursor);
    const std::array<int, 4> viewport = window.getCamera().getViewport();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The projection puts (0, 0) at the top-left pixel with y growing downwards, matching window
    // mouse positions.
    glOrtho(0, viewport[2], viewport[3], 0, 0, 10000);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_LINE_LOOP);
    for (const wxPoint& p : outline)
        glVertex3i(p.x, p.y, 0);
    glEnd();
    // The matrices are popped in reverse order, leaving model-view as the current mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace niControls
