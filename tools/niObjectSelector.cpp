/*
 * Turns mouse input in the view into selections. With the rectangle method, a Ctrl-press records
 * the start and holds the view's input, motion records the end, and release runs pickInRect under
 * a pick matrix, where each renderer's select does the picking. With the paint method, Ctrl with
 * the left button held stamps a brush into a toolbar overlay; releasing either one hands the
 * painted mask to paintedElements for each surface renderer. When visibleOnly is set, both methods
 * first draw scene depth into pickBuffer and grab it into a VisibilityFilter. Every change goes
 * through reportChange, which notifies the listener and refreshes.
 */
#include "tools/niObjectSelector.h"

#include "toolbar/niToolbarGL.h"
#include "tools/VisibilityFilter.h"
#include "tools/niPaintPick.h"
#include "tools/niPolySurfRenderer.h"
#include "view/MouseState.h"
#include "view/glMatrices.h"
#include "view/iIDTranslator.h"
#include "view/iViewToolbar.h"
#include "view/niCommandResults.h"
#include "view/niCommandTables.h"
#include "view/niFrameBufferObject.h"
#include "view/niObjectSelectorlListener.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/event.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>

namespace niControls {

using niTypes::niImage;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// Marks dragStart, dragEnd and cursor as unset; the class initialises them to the same value.
const wxPoint kNoPoint{-1, -1};

struct TypeItem
{
    int item;
    int type;
    const char* label;
};

// appendItems and onMenuCommand both walk this table, so an entry here gives a type both a menu
// item and its handling. The labels are translated where they are used.
const TypeItem kTypeItems[] = {
    {niObjectSelector::MENU_OBJECT, iObjectSelector::TYPE_OBJECT, wxTRANSLATE("Object")},
    {niObjectSelector::MENU_POLYGON, iObjectSelector::TYPE_POLYGON, wxTRANSLATE("Polygon")},
    {niObjectSelector::MENU_EDGE, iObjectSelector::TYPE_EDGE, wxTRANSLATE("Edge")},
    {niObjectSelector::MENU_VERTEX, iObjectSelector::TYPE_VERTEX, wxTRANSLATE("Vertex")},
};

bool isSet(const wxPoint& point)
{
    return point != kNoPoint;
}

// 0 replace, 1 add with Shift, 2 remove with Alt.
int modeOf(const wxMouseEvent& event)
{
    // Shift is tested first, so Shift with Alt adds.
    if (event.ShiftDown())
        return 1;
    if (event.AltDown())
        return 2;
    return 0;
}

// Reads the GL matrix named by which and converts it from GL's array layout.
niMatrix4d currentMatrix(GLenum which)
{
    GLdouble values[16];
    glGetDoublev(which, values);
    return fromGLLayout(values);
}

// The window point (x, y counted from the bottom) at window depth, through the current
// projection and viewport with the given model-view.
niPoint3<double> unprojectAt(double x, double y, double depth, const GLdouble* modelView)
{
    GLdouble projection[16];
    GLint viewport[4];
    // The projection and viewport are read live, so the caller's GL state decides the result.
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    niPoint3<double> p;
    gluUnProject(x, y, depth, modelView, projection, viewport, &p.x, &p.y, &p.z);
    return p;
}

} // namespace

niObjectSelector::niObjectSelector()
{
    // Every mouse handler returns at once until the menu's Enable item turns the selector on.
    setEnabled(false);
}

niObjectSelector::~niObjectSelector()
{
    // A paint stroke cut short leaves the toolbar, if the view still has one.
    if (window && window->getToolbar())
        overlay.end();
}

niObjectSelector& niObjectSelector::install(niRenderWindowFrame& frame)
{
    niRenderWindow& view = frame.getRenderWindow();
    auto owned = std::make_unique<niObjectSelector>();
    // The reference is taken before the unique_ptr is moved; the object itself does not move, so
    // the reference stays valid while the view keeps it.
    niObjectSelector& selector = *owned;
    selector.setRenderWindow(&view);
    selector.setListener(&frame);
    view.setSelector(std::move(owned));
    return selector;
}

void niObjectSelector::setSelectionType(int type)
{
    selectionType = type;
    // The listener hears the current holders under the new type; the refresh redraws them.
    if (listener)
        listener->selectionChanged(selectionType, getSelectedRenderers(), *this);
    if (window)
        window->refresh();
}

iObjectSelector::RendererList niObjectSelector::getSelectedRenderers() const
{
    return window ? window->getSelectedRenderers() : RendererList{};
}

void niObjectSelector::clearSelections(const RendererList& renderers)
{
    for (const auto& renderer : renderers)
        renderer->setSelection(iRenderer::SELECT_OBJECT, {});
}

void niObjectSelector::clearAll()
{
    if (!window)
        return;
    clearSelections(window->getRendererCollection().getRenderers());
    reportChange({});
}

void niObjectSelector::reportChange(const RendererList& renderers)
{
    if (listener)
        listener->selectionChanged(selectionType, renderers, *this);
    RendererList holders = getSelectedRenderers();
    // The second notification fires only when the set of holders changed, such as a first surface
    // gaining a selection or the last one losing it.
    if (holders != lastSelected) {
        lastSelected = std::move(holders);
        if (listener)
            listener->selectionChanged(selectionType, lastSelected, *this);
    }
    if (window)
        window->refresh();
}

void niObjectSelector::redrawOverlay()
{
    if (window)
        window->redrawOverlay();
}

void niObjectSelector::onLeftDown(wxMouseEvent& event, niRenderWindow& view)
{
    if (!isEnabled())
        return;
    // A disabled selector ignores presses; otherwise the current method decides which handler
    // runs.
    if (method == METHOD_PAINT)
        paintMouse(event, view);
    else
        rectDown(event, view);
}

void niObjectSelector::onLeftUp(wxMouseEvent& event, niRenderWindow& view)
{
    if (!isEnabled())
        return;
    if (method == METHOD_PAINT)
        paintMouse(event, view);
    else
        rectUp(event, view);
}

void niObjectSelector::onMotion(wxMouseEvent& event, niRenderWindow& view)
{
    if (!isEnabled())
        return;
    if (method == METHOD_PAINT)
        paintMouse(event, view);
    else
        rectMotion(event, view);
}

void niObjectSelector::rectDown(wxMouseEvent& event, niRenderWindow& view)
{
    // Without Ctrl the press is left to the view's other handling.
    if (!event.ControlDown())
        return;
    dragStart = event.GetPosition();
    // dragEnd is reset so that a press without motion is never taken as a drag.
    dragEnd = kNoPoint;
    event.Skip();
    // Input stays with the selector until rectUp, an abandoned drag in rectMotion, or
    // onCaptureLost releases it.
    view.captureInput(this);
}

void niObjectSelector::rectMotion(wxMouseEvent& event, niRenderWindow& view)
{
    // Motion with no drag started is ignored.
    if (!isSet(dragStart))
        return;
    if (event.LeftIsDown() && event.ControlDown()) {
        dragEnd = event.GetPosition();
        rectShown = true;
        event.Skip();
    } else {
        // Ctrl let go during the drag: the rectangle is abandoned.
        dragStart = dragEnd = kNoPoint;
        view.releaseInput(this);
    }
    redrawOverlay();
}

void niObjectSelector::rectUp(wxMouseEvent& event, niRenderWindow& view)
{
    const bool started = isSet(dragStart);
    const bool dragged = started && isSet(dragEnd);
    // Corners in any order are normalised: a start of (50,40) and an end of (10,70) give left 10,
    // top 40, width 40 and height 30. When dragEnd is unset, the rectangle is built but never
    // used.
    const wxRect rect(std::min(dragStart.x, dragEnd.x), std::min(dragStart.y, dragEnd.y),
                      std::abs(dragEnd.x - dragStart.x), std::abs(dragEnd.y - dragStart.y));
    dragStart = dragEnd = kNoPoint;
    // Input is released even when no drag started.
    view.releaseInput(this);
    if (!started)
        return;
    event.Skip();
    if (dragged)
        selectInRect(rect, modeOf(event));
    // rectShown is set by motion; clearing it and redrawing removes the drawn rectangle.
    if (rectShown) {
        rectShown = false;
        redrawOverlay();
    }
}

void niObjectSelector::onCaptureLost(niRenderWindow&)
{
    // A lost capture drops the drag without selecting anything.
    dragStart = dragEnd = kNoPoint;
    rectShown = false;
}

void niObjectSelector::selectInRect(const wxRect& rect, int mode)
{
    if (!window)
        return;
    // A drag that ends where it began has no width or height and clears every selection.
    if (rect.GetWidth() == 0 || rect.GetHeight() == 0) {
        clearAll();
        return;
    }
    RendererList candidates;
    window->getRendererCollection().collectRenderers(candidates, niRendererCollection::FILTER_RENDERABLE |
                                                                     niRendererCollection::FILTER_SELECTABLE);
    RendererList hit;
    pickInRect(selectionType, rect, candidates, mode, hit);
    // Only selectable renderers are reported, even if another one's select returned a count.
    hit.erase(std::remove_if(hit.begin(), hit.end(), [](const auto& r) { return !r->isSelectable(); }),
              hit.end());
    reportChange(hit);
}

int niObjectSelector::pickInRect(int type, const wxRect& rect, const RendererList& renderers, int mode,
                                 RendererList& hit)
{
    // Returns 0 and leaves hit untouched when there is nothing to pick or the context cannot be
    // made current.
    if (renderers.empty() || rect.GetWidth() == 0 || rect.GetHeight() == 0 || !window ||
        !window->makeCurrent())
        return 0;
    niViewCamera& camera = window->getCamera();
    const std::array<int, 4> viewport = camera.getViewport();
    // The pushed attributes restore the viewport, enables and polygon state that picking changes.
    glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    camera.applyEye(0);
    glMatrixMode(GL_PROJECTION);
    // The projection set by applyEye is saved, then multiplied after the pick matrix, so only the
    // rectangle's part of the view remains.
    const niMatrix4d saved = currentMatrix(GL_PROJECTION_MATRIX);
    glLoadIdentity();
    const double centreX = rect.GetLeft() + rect.GetWidth() / 2.0;
    const double centreY = rect.GetTop() + rect.GetHeight() / 2.0;
    GLint glViewport[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    // The pick matrix takes its centre with y counted from the bottom: a height of 600, a top of
    // 100 and a height of 50 give a centre y of 125, which becomes 475.
    gluPickMatrix(centreX, viewport[3] - centreY, rect.GetWidth(), rect.GetHeight(), glViewport);
    glMultMatrixd(toGLLayout(saved).data());
    glMatrixMode(GL_MODELVIEW);

    VisibilityFilter filter;
    int total = 0;
    // When visibleOnly is set and the depth grab fails, nothing is picked and 0 is returned.
    if (!visibleOnly || grabSceneDepth(filter, renderers)) {
        // Culling would make the pick depend on the last draw's back-face mode.
        glDisable(GL_CULL_FACE);
        for (const auto& renderer : renderers) {
            const int count = renderer->select(type, mode, visibleOnly ? &filter : nullptr);
            if (count > 0) {
                hit.push_back(renderer);
                total += count;
            }
        }
    }
    // The saved projection is loaded back whether or not anything was picked.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(toGLLayout(saved).data());
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return total;
}

// Draws the renderers' depth under the current matrices into the pick buffer and grabs it.
bool niObjectSelector::grabSceneDepth(VisibilityFilter& filter, const RendererList& renderers)
{
    const std::array<int, 4> viewport = window->getCamera().getViewport();
    const int width = viewport[2];
    const int height = viewport[3];
    // An empty viewport returns false, so the caller selects nothing.
    if (width <= 0 || height <= 0)
        return false;
    // The buffer is rebuilt only when the viewport size differs from its own; otherwise it is
    // reused.
    if (!pickBuffer || pickBuffer->getWidth() != width || pickBuffer->getHeight() != height)
        pickBuffer =
            std::make_unique<niFrameBufferObject>(width, height, niFrameBufferObject::KIND_TEXTURE, true);
    pickBuffer->bind();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The depth is cleared to the far value 1, so only drawn surfaces lower it.
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
    // Only the depth is wanted: leaving the colour alone saves the software rasteriser work.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    RenderContext plain;
    for (const auto& renderer : renderers)
        renderTransformed(*renderer, plain);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The grab runs while pickBuffer is still bound and before the pushed attributes are restored.
    const bool grabbed = filter.grab();
    glPopAttrib();
    pickBuffer->unbind();
    return grabbed;
}

void niObjectSelector::paintMouse(wxMouseEvent& event, niRenderWindow& view)
{
    const wxPoint at = event.GetPosition();
    // The stroke continues while Ctrl and the left button are both held; letting go of either one
    // ends it and commits it.
    if (event.ControlDown() && leftHeld(event)) {
        if (!painting) {
            // The overlay is set up on the first stamp of a stroke.
            beginOverlay(view);
            painting = true;
        }
        overlay.stampAnywhere(at);
    } else if (painting) {
        painting = false;
        commitPaint();
    }
    // The cursor is kept only while Ctrl is down, so the brush outline is drawn only then.
    cursor = event.ControlDown() ? at : kNoPoint;
    if (event.ControlDown())
        event.Skip();
    redrawOverlay();
}

void niObjectSelector::beginOverlay(niRenderWindow& view)
{
    const std::array<int, 4> viewport = view.getCamera().getViewport();
    // A radius of 20 gives a fully opaque 41 by 41 square brush.
    const int side = 2 * static_cast<int>(brushRadius) + 1;
    niImage<unsigned char> brush(side, side, 1, side);
    std::fill(brush.data, brush.data + brush.size, 255);
    // The colour is red-green-blue-alpha, the overlay blue-green-red-alpha.
    const niStrokeOverlay::Colour bgra{{paintColour[2], paintColour[1], paintColour[0], paintColour[3]}};
    overlay.begin(dynamic_cast<niToolbarGL*>(view.getToolbar()), this, viewport[2], viewport[3], brush, bgra);
}

void niObjectSelector::onMotion(const TBEventInfo& info, int x, int y)
{
    // While painting, motion can arrive through the overlay's toolbar element rather than the
    // view; it stamps there too.
    if (painting && info.id == overlay.getElementId())
        overlay.stampAnywhere(wxPoint(x, y));
}

void niObjectSelector::onImageDraw(const TBEventInfo& info, niImage<unsigned char>& image, unsigned char*)
{
    // Only the overlay's own element is filled with the stroke picture.
    if (info.id == overlay.getElementId())
        overlay.copyInto(image);
}

// One byte per overlay pixel, 1 where the brush went.
niImage<unsigned char> niObjectSelector::paintMask() const
{
    const niImage<unsigned char>& picture = overlay.getPicture();
    const std::vector<unsigned char> painted = overlay.paintedMask();
    niImage<unsigned char> mask;
    // One channel, with a row stride equal to the width, so the mask's bytes line up with the
    // painted mask.
    mask.create(picture.width, picture.height, 1, picture.width);
    std::copy(painted.begin(), painted.end(), mask.data);
    return mask;
}

void niObjectSelector::commitPaint()
{
    // Without a window, a stroke or a current context, or when the type is edge, the overlay is
    // ended and nothing is selected.
    if (!window || overlay.getPicture().empty() || !window->makeCurrent() || selectionType == TYPE_EDGE) {
        overlay.end();
        return;
    }
    // The mask is copied out before the overlay is ended.
    const niImage<unsigned char> mask = paintMask();
    overlay.end();
    RendererList surfaces;
    window->getRendererCollection().getSurfaceRenderers(
        surfaces, niRendererCollection::FILTER_RENDERABLE | niRendererCollection::FILTER_SELECTABLE);
    niViewCamera& camera = window->getCamera();
    const std::array<int, 4> viewport = camera.getViewport();
    VisibilityFilter filter;
    glPushAttrib(GL_VIEWPORT_BIT);
    // The camera's viewport and eye are set so that the depth grab matches what the user painted
    // over.
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    camera.applyEye(0);
    const bool ready = !visibleOnly || grabSceneDepth(filter, surfaces);
    glPopAttrib();
    // A failed depth grab leaves every selection as it was; the overlay is already ended.
    if (!ready)
        return;
    // The combined projection and model-view matrix is handed to paintedElements along with the
    // mask.
    const niMatrix4d viewMatrix = camera.getProjectionMatrix() * camera.getModelViewMatrix();
    RendererList changed;
    for (const auto& renderer : surfaces) {
        auto* surface = dynamic_cast<niPolySurfRenderer*>(renderer.get());
        if (!surface)
            continue;
        surface->setSelectionMask(selectionType, paintedElements(*surface, selectionType, mask, viewMatrix,
                                                                 visibleOnly ? &filter : nullptr));
        // Only surfaces that hold a selection after the update are reported.
        if (surface->hasSelection())
            changed.push_back(renderer);
    }
    reportChange(changed);
}

void niObjectSelector::onLeftDClick(wxMouseEvent& event, niRenderWindow& view)
{
    if (!isEnabled())
        return;
    // In object mode, the nearest surface under the cursor replaces every selection; a miss
    // changes nothing.
    if (selectionType == TYPE_OBJECT) {
        float depth = 1.0f;
        const std::shared_ptr<iRenderer> nearest = nearestUnder(event.GetX(), event.GetY(), depth);
        if (!nearest)
            return;
        clearSelections(view.getRendererCollection().getRenderers());
        nearest->setSelection(iRenderer::SELECT_OBJECT, {0});
        reportChange({nearest});
        event.Skip();
        return;
    }
    niPoint3<float> point;
    // In the other modes, a double click that hits no point clears every selection; a hit changes
    // nothing here.
    if (!view.pickPoint(event.GetX(), event.GetY(), point))
        clearAll();
}

// Draws each surface alone into pickBuffer, clipped to the cursor pixel, and reads that pixel's
// depth; the smallest depth below 1 wins. A miss returns null with depth 1.
std::shared_ptr<iRenderer> niObjectSelector::nearestUnder(int x, int y, float& depth)
{
    depth = 1.0f;
    if (!window || !window->makeCurrent())
        return {};
    const std::array<int, 4> viewport = window->getCamera().getViewport();
    const int width = viewport[2];
    const int height = viewport[3];
    // Window y counts from the top and GL rows from the bottom: with a height of 600, y 0 is row
    // 599.
    const int row = height - 1 - y;
    if (x < 0 || x >= width || row < 0 || row >= height)
        return {};
    if (!pickBuffer || pickBuffer->getWidth() != width || pickBuffer->getHeight() != height)
        pickBuffer =
            std::make_unique<niFrameBufferObject>(width, height, niFrameBufferObject::KIND_TEXTURE, true);
    RendererList surfaces;
    window->getRendererCollection().getSurfaceRenderers(surfaces, niRendererCollection::FILTER_RENDERABLE);
    std::shared_ptr<iRenderer> nearest;
    pickBuffer->bind();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, width, height);
    window->getCamera().applyEye(0);
    // Only the pixel under the cursor matters.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, row, 1, 1);
    RenderContext plain;
    for (const auto& renderer : surfaces) {
        // The clear is limited to the scissored pixel and repeated for each renderer, so each
        // depth read belongs to that renderer alone.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const RenderSettings saved = renderer->getRenderSettings();
        RenderSettings solid = saved;
        // The renderer's settings are swapped to render mode 2 without texture for this draw, then
        // restored before the next one.
        solid.renderMode = 2;
        solid.textureOn = false;
        renderer->setRenderSettings(solid);
        renderTransformed(*renderer, plain);
        renderer->setRenderSettings(saved);
        float at = 1.0f;
        glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &at);
        // The strict comparison keeps the earlier renderer on a tie.
        if (at < depth) {
            depth = at;
            nearest = renderer;
        }
    }
    glPopAttrib();
    pickBuffer->unbind();
    return nearest;
}

bool niObjectSelector::pointUnderCursor(int x, int y, niPoint3<float>& point)
{
    float depth = 1.0f;
    if (!nearestUnder(x, y, depth))
        return false;
    // Uses the depth from nearestUnder and unprojects with the camera's matrices, using the same
    // row flip.
    niViewCamera& camera = window->getCamera();
    const std::array<int, 4> viewport = camera.getViewport();
    const auto world =
        unprojectFromWindow({double(x), double(viewport[3] - 1 - y), double(depth)},
                            camera.getModelViewMatrix(), camera.getProjectionMatrix(), viewport);
    point = {float(world.x), float(world.y), float(world.z)};
    return true;
}

void niObjectSelector::drawFeedback()
{
    // The rectangle is drawn only once motion has set dragEnd; the brush is drawn while the cursor
    // is set.
    if (method == METHOD_RECT && isSet(dragStart) && isSet(dragEnd))
        drawRectFeedback();
    else if (method == METHOD_PAINT && isSet(cursor))
        drawBrushFeedback();
}

void niObjectSelector::drawRectFeedback() const
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The corners are unprojected with an identity model-view and drawn with the model-view loaded
    // as identity, so the two agree.
    const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Flips window y to GL's bottom-up y.
    const double top = viewport[3] - dragStart.y;
    const double bottom = viewport[3] - dragEnd.y;
    const niPoint3<double> corners[4] = {unprojectAt(dragStart.x, top, kRectDepth, identity),
                                         unprojectAt(dragEnd.x, top, kRectDepth, identity),
                                         unprojectAt(dragEnd.x, bottom, kRectDepth, identity),
                                         unprojectAt(dragStart.x, bottom, kRectDepth, identity)};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    glDisable(GL_TEXTURE_2D);
    // With depth testing off, the feedback is drawn over the scene.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(0.0f, 0.0f, 0.5f, 0.2f);
    glBegin(GL_TRIANGLES);
    // Two triangles, 0-1-2 and 0-2-3, fill the quad before the outline is drawn.
    for (int k : {0, 1, 2, 0, 2, 3})
        glVertex3d(corners[k].x, corners[k].y, corners[k].z);
    glEnd();
    glLineWidth(1.0f);
    glColor3f(0.9f, 0.4f, 0.5f);
    glBegin(GL_LINE_LOOP);
    for (const auto& c : corners)
        glVertex3d(c.x, c.y, c.z);
    glEnd();
    glPopAttrib();
    glPopMatrix();
}

void niObjectSelector::drawBrushFeedback() const
{
    GLint viewport[4];
    GLdouble modelView[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The current model-view is used both to unproject and to draw, so the square outline of side
    // 2r lands centred on the cursor.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    const int r = static_cast<int>(brushRadius);
    const double x = cursor.x;
    const double y = viewport[3] - cursor.y;
    const niPoint3<double> corners[4] = {
        unprojectAt(x - r, y - r, kBrushDepth, modelView), unprojectAt(x - r, y + r, kBrushDepth, modelView),
        unprojectAt(x + r, y + r, kBrushDepth, modelView), unprojectAt(x + r, y - r, kBrushDepth, modelView)};
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    for (const auto& c : corners)
        glVertex3d(c.x, c.y, c.z);
    glEnd();
    glPopAttrib();
}

bool niObjectSelector::OnCommand(const std::string& command, niCommandResults* results)
{
    switch (findCommandCode(command)) {
    case SELECTOR_RECT:
        setMethod(METHOD_RECT);
        return true;
    case SELECTOR_PAINT:
        setMethod(METHOD_PAINT);
        return true;
    case SELECTOR_GET_TYPE:
        // Stores the method, when results is given; unknown commands return false.
        if (results)
            results->value = method;
        return true;
    default:
        return false;
    }
}

void niObjectSelector::getCommandList(std::vector<niCommandDescription>& list) const
{
    const auto& table = selectorCommands();
    // Appends to list, keeping the entries it already holds.
    list.insert(list.end(), table.begin(), table.end());
}

void niObjectSelector::setMethod(int value)
{
    const bool wasPaint = method == METHOD_PAINT;
    // The method changes even when there is no toolbar to show a hint.
    method = value;
    iViewToolbar* toolbar = window ? window->getToolbar() : nullptr;
    if (!toolbar)
        return;
    if (method == METHOD_PAINT)
        toolbar->showHint(_("Hold ctrl and paint over the surfaces to select. Shift adds to the selection, "
                            "alt removes from it")
                              .ToStdWstring());
    else if (wasPaint)
        toolbar->showHint(L"");
}

bool niObjectSelector::appendItems(wxMenu& menu, iIDTranslator& translator)
{
    auto* selector = new wxMenu;
    // Local ids are mapped to global ones, and the check marks mirror the current enabled state,
    // type and method.
    selector->AppendCheckItem(translator.toGlobal(MENU_ENABLE), _("Enable"))->Check(isEnabled());
    for (const TypeItem& item : kTypeItems)
        selector->AppendRadioItem(translator.toGlobal(item.item), wxGetTranslation(item.label))
            ->Check(selectionType == item.type);
    selector->AppendSeparator();
    selector->AppendRadioItem(translator.toGlobal(MENU_RECT), _("Rectangle"))->Check(method == METHOD_RECT);
    selector->AppendRadioItem(translator.toGlobal(MENU_PAINT), _("Paint"))->Check(method == METHOD_PAINT);
    // The submenu allocated above is passed to menu here.
    menu.AppendSubMenu(selector, _("Selector"));
    return true;
}

void niObjectSelector::onMenuCommand(int localId, niRenderWindow& view)
{
    if (localId == MENU_ENABLE) {
        // Toggling enable refreshes the view.
        setEnabled(!isEnabled());
        view.refresh();
        return;
    }
    if (localId == MENU_RECT || localId == MENU_PAINT) {
        setMethod(localId == MENU_RECT ? METHOD_RECT : METHOD_PAINT);
        return;
    }
    // Ids that match no table entry are ignored.
    for (const TypeItem& item : kTypeItems) {
        if (item.item == localId)
            setSelectionType(item.type);
    }
}

} // namespace niControls
