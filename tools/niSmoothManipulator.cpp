#include "tools/niSmoothManipulator.h"

#include "tools/niBrushScale.h"
#include "tools/niEditSteps.h"
#include "tools/niSurfacePick.h"

#include "tools/niPolySurfRenderer.h"
#include "tools/niSmoothing.h"
#include "view/MouseState.h"
#include "view/glMatrices.h"
#include "view/iViewToolbar.h"
#include "view/niCommandTables.h"
#include "view/niRenderWindow.h"

#include <GL/gl.h>
#include <wx/event.h>
#include <wx/glcanvas.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace niControls {

namespace {

// Derived data the brush needs: vertex normals, boundary bits, vertex neighbours and the
// triangles of each vertex.
constexpr int kBrushData = niTypes::niSurface::VERTEX_NORMALS | niTypes::niSurface::BOUNDARY_VERTICES |
                           niTypes::niSurface::VERTEX_NEIGHBOURS | niTypes::niSurface::VERTEX_TRIANGLES;
constexpr int kSphereSubdivisions = 30;

// The length of the transform's first column: its scale when the scale is uniform.
float scaleOf(const niMatrix4d& m)
{
    return static_cast<float>(std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]));
}

} // namespace

niSmoothManipulator::niSmoothManipulator(niRenderWindow& owner) : window(owner)
{
    layer = LAYER_SCENE;
}

bool niSmoothManipulator::canBegin() const
{
    niRendererCollection::RendererList visible;
    window.getRendererCollection().getSurfaceRenderers(visible, niRendererCollection::FILTER_RENDERABLE);
    return visible.size() == 1;
}

bool niSmoothManipulator::begin(const std::vector<std::shared_ptr<iRenderer>>&, RenderContext&)
{
    // A run in progress keeps its start positions: taking them again would make the part already
    // smoothed impossible to cancel.
    if (hasTargets())
        return true;
    try {
        niRendererCollection::RendererList visible;
        window.getRendererCollection().getSurfaceRenderers(visible, niRendererCollection::FILTER_RENDERABLE);
        if (visible.size() != 1)
            return false;
        auto target = std::dynamic_pointer_cast<niPolySurfRenderer>(visible.front());
        if (!target || !target->surface())
            return false;
        // Neighbourhoods and the octree of a scan of millions of vertices take seconds.
        wxBusyCursor busy;
        niTypes::niPolySurface& surface = *target->surface();
        std::vector<niPoint3<float>> start = surface.vertices();
        surface.update(kBrushData);
        anchor = niBrushScale::surfaceCentre(*target);
        if (const float sized = niBrushScale::viewShare(window.getCamera(), anchor, kStartViewShare);
            sized > 0.0f)
            radius = sized;
        PointOctree octree;
        octree.build(surface.vertices(), radius);

        targets = {target};
        touched.assign(1, std::vector<unsigned char>(start.size(), 0));
        touchedPlaces.assign(1, {});
        startNormals.assign(1, {});
        startVertices.clear();
        startVertices.push_back(std::move(start));
        octrees.clear();
        octrees.push_back(std::move(octree));
        brushVertices.assign(1, {});
        if (selector) {
            selectorWasEnabled = selector->isEnabled();
            selector->setEnabled(false);
        }
        showHint(
            _("Hold ctrl to activate smooth brush. Scroll mouse wheel to change brush size").ToStdWstring());
        return true;
    } catch (const std::exception&) {
        dropTargets();
        return false;
    }
}

void niSmoothManipulator::finish(bool revert, RenderContext&)
{
    if (targets.empty())
        return;
    for (std::size_t i = 0; !revert && i < targets.size(); ++i)
        recordStep(i);
    for (std::size_t i = 0; revert && i < targets.size(); ++i) {
        const auto& surface = targets[i]->surface();
        if (!surface || startVertices[i].size() != surface->vertices().size())
            continue;
        // The start copy is dropped below anyway: exchanging the arrays restores every position
        // bit for bit without copying them.
        surface->vertices().swap(startVertices[i]);
        const bool triangleNormals = surface->triangleNormals().size() == surface->triangles().size();
        const int normals =
            niTypes::niSurface::VERTEX_NORMALS | (triangleNormals ? niTypes::niSurface::TRIANGLE_NORMALS : 0);
        surface->update(normals, normals);
        surface->incrementRevision();
    }
    dropTargets();
    if (selector)
        selector->setEnabled(selectorWasEnabled);
    showHint(L"");
    // The brush goes, and after a cancel the surface is back where it was.
    window.refresh();
}

void niSmoothManipulator::recordStep(std::size_t index)
{
    const auto& surface = targets[index]->surface();
    const std::vector<niPoint3<float>>& start = startVertices[index];
    if (!surface || start.size() != surface->vertices().size())
        return;
    const std::vector<niPoint3<float>>& vertices = surface->vertices();
    const std::vector<niPoint3<float>>& normals = surface->vertexNormals();
    const std::vector<int>& listed = touchedPlaces[index];
    const std::vector<niPoint3<float>>& oldNormals = startNormals[index];
    const bool withNormals = oldNormals.size() == listed.size() && normals.size() == vertices.size() &&
                             surface->vertexTriangleOffsets().size() == vertices.size() + 1;
    const auto differ = [](const niPoint3<float>& a, const niPoint3<float>& b) {
        return std::memcmp(&a, &b, sizeof(a)) != 0;
    };
    // In increasing order of the vertices, so that their places keep as runs.
    std::vector<std::size_t> order(listed.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(),
              [&listed](std::size_t a, std::size_t b) { return listed[a] < listed[b]; });
    niTypes::niIndexRuns places;
    std::vector<niPoint3<float>> positions;
    niSmoothStep::NormalExceptions before;
    niSmoothStep::NormalExceptions after;
    for (const std::size_t k : order) {
        const int v = listed[k];
        const auto at = std::size_t(v);
        if (!differ(vertices[at], start[at]) && !(withNormals && differ(normals[at], oldNormals[k])))
            continue;
        places.push(v);
        positions.push_back(start[at]);
        if (!withNormals)
            continue;
        // Undo and redo compute these normals from the positions; only those that differ are kept.
        if (differ(recomputedVertexNormal(*surface, start, v), oldNormals[k])) {
            before.places.push(v);
            before.normals.push_back(oldNormals[k]);
        }
        if (differ(recomputedVertexNormal(*surface, vertices, v), normals[at])) {
            after.places.push(v);
            after.normals.push_back(normals[at]);
        }
    }
    if (places.empty())
        return;
    positions.shrink_to_fit();
    window.getHistory().push(std::make_unique<niSmoothStep>(
        targets[index], std::move(places), std::move(positions), std::move(before), std::move(after)));
}

void niSmoothManipulator::keepStartNormals(std::size_t index, const std::vector<int>& listed)
{
    const auto& surface = targets[index]->surface();
    const std::vector<niPoint3<float>>& normals = surface->vertexNormals();
    const bool withNormals = normals.size() == surface->vertices().size();
    std::vector<unsigned char>& seen = touched[index];
    for (const int v : listed) {
        if (v < 0 || std::size_t(v) >= seen.size() || seen[std::size_t(v)])
            continue;
        seen[std::size_t(v)] = 1;
        touchedPlaces[index].push_back(v);
        if (withNormals)
            startNormals[index].push_back(normals[std::size_t(v)]);
    }
}

void niSmoothManipulator::dropTargets()
{
    targets.clear();
    touched.clear();
    touchedPlaces.clear();
    startNormals.clear();
    startVertices.clear();
    octrees.clear();
    brushVertices.clear();
    centreValid = false;
    cursor = wxPoint(-1, -1);
}

void niSmoothManipulator::showHint(const std::wstring& text)
{
    if (iViewToolbar* toolbar = window.getToolbar())
        toolbar->showHint(text);
}

bool niSmoothManipulator::OnCommand(const std::string& command, niCommandResults*)
{
    if (findCommandCode(command) == 0)
        setEnabled(true);
    return false;
}

void niSmoothManipulator::getCommandList(std::vector<niCommandDescription>& list) const
{
    const auto& table = smoothToolCommands();
    list.insert(list.end(), table.begin(), table.end());
}

void niSmoothManipulator::setRadius(float value)
{
    try {
        for (std::size_t i = 0; i < octrees.size(); ++i) {
            const float drift = octrees[i].cellSize() / radius;
            if ((drift > 2.0f || drift < 0.5f) && targets[i]->surface())
                octrees[i].build(targets[i]->surface()->vertices(), value);
        }
        radius = value;
    } catch (const std::exception&) {
        // The radius stays as it was; so does every octree that was not rebuilt.
    }
}

bool niSmoothManipulator::resizeBy(float factor)
{
    const std::array<int, 4> viewport = window.getCamera().getViewport();
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    // Larger than half the view the sphere would hide what it works on; below a few pixels it
    // would find no vertex to move.
    const niViewCamera& camera = window.getCamera();
    const float perPixel = niBrushScale::worldPerPixel(camera, centreValid ? centre : anchor);
    const float largest = niBrushScale::halfViewPixels(camera) * perPixel;
    const float wanted = std::min(radius * factor, largest);
    if (wanted > niBrushScale::kSmallestPixels * perPixel)
        setRadius(wanted);
    window.refresh();
    return true;
}

void niSmoothManipulator::onWheel(wxMouseEvent& event, niRenderWindow&)
{
    if (cursor == wxPoint(-1, -1))
        return;
    if (resizeBy(event.GetWheelRotation() > 0 ? kGrowFactor : kShrinkFactor))
        event.Skip();
}

void niSmoothManipulator::onKeyDown(wxKeyEvent& event, niRenderWindow&)
{
    const int key =
        event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey()) : event.GetKeyCode();
    // Only the brackets are the brush's own; other keys go on to the view and the menus.
    if (key == '[' || key == '{') {
        resizeBy(kShrinkFactor);
        event.Skip();
    } else if (key == ']' || key == '}') {
        resizeBy(kGrowFactor);
        event.Skip();
    }
    if (!event.ControlDown())
        return;
    wxPoint point = wxGetMousePosition();
    if (wxGLCanvas* canvas = window.getCanvas())
        point = canvas->ScreenToClient(point);
    applyBrush(point.x, point.y, true, false);
}

void niSmoothManipulator::onLeftDown(wxMouseEvent& event, niRenderWindow&)
{
    // The press itself counts as the button held, whatever the toolkit reports for its state.
    if (applyBrush(event.GetX(), event.GetY(), event.ControlDown(), true))
        event.Skip();
}

void niSmoothManipulator::onLeftUp(wxMouseEvent&, niRenderWindow&)
{
    centreValid = false;
    window.refresh();
}

void niSmoothManipulator::onMotion(wxMouseEvent& event, niRenderWindow&)
{
    applyBrush(event.GetX(), event.GetY(), event.ControlDown(), leftHeld(event));
    if (!event.ControlDown()) {
        cursor = wxPoint(-1, -1);
        return;
    }
    cursor = event.GetPosition();
    event.Skip();
}

bool niSmoothManipulator::applyBrush(int x, int y, bool control, bool left)
{
    if (targets.empty())
        return false;
    if (!control) {
        // The sphere goes away with Ctrl; the scene is drawn again only when it was shown.
        if (centreValid)
            window.refresh();
        centreValid = false;
        return false;
    }
    centreValid = false;
    try {
        niPoint3<float> world;
        if (niSurfacePick::pointUnder(window, {targets.begin(), targets.end()}, x, y, world)) {
            for (std::size_t i = 0; i < targets.size(); ++i) {
                if (!brushTarget(i, world, left))
                    return false;
            }
            centre = world;
            centreValid = true;
        }
    } catch (const std::exception&) {
        window.refresh();
        return false;
    }
    window.refresh();
    return true;
}

bool niSmoothManipulator::brushTarget(std::size_t index, const niPoint3<float>& world, bool left)
{
    const auto& surface = targets[index]->surface();
    if (!surface)
        return false;
    const niMatrix4d transform = targets[index]->getTransform();
    niMatrix4d inverse;
    if (!invertMatrix(transform, inverse))
        throw std::domain_error("the surface's transform cannot be inverted");
    const niPoint3<float> local = inverse.transform(world);
    std::vector<int>& inside = brushVertices[index];
    octrees[index].pointsInSphere(local, radius / scaleOf(transform), inside);
    if (inside.empty() || !left)
        return true;
    keepStartNormals(index, inside);
    if (!smoothVertices(*surface, inside))
        throw std::logic_error("the surface lacks the neighbourhood data of the brush");
    recomputeVertexNormals(*surface, inside);
    // The octree's copy must follow the moved vertices; one that lost track of them is built anew.
    if (!octrees[index].movePoints(surface->vertices(), inside))
        octrees[index].build(surface->vertices(), radius);
    surface->incrementRevision();
    return true;
}

void niSmoothManipulator::render(RenderContext& context)
{
    if (!centreValid)
        return;
    if (sphere.radius() != radius &&
        sphere.build(radius, kSphereSubdivisions, kSphereSubdivisions, niPoint3<float>(0.0f, 0.0f, 0.0f))) {
        sphere.getRenderSettings().backfaceMode = RenderSettings::BACKFACE_SHOW;
        sphere.setSurfaceColour(255, 255, 255);
        sphere.setAlpha(100);
        sphere.setDepthSorted(true);
    }
    for (std::size_t i = 0; i < targets.size(); ++i)
        drawTarget(i, context);
}

void niSmoothManipulator::drawTarget(std::size_t index, RenderContext&)
{
    const niPolySurfRenderer& target = *targets[index];
    const auto& surface = target.surface();
    if (!surface)
        return;
    // The marked vertices, in the surface's own coordinates. They are plain blue points: lit,
    // points would take the colour of whatever normal was drawn last.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixd(toGLLayout(target.getTransform()).data());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glPointSize(1.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    const std::vector<niPoint3<float>>& vertices = surface->vertices();
    glBegin(GL_POINTS);
    for (const int v : brushVertices[index]) {
        if (static_cast<std::size_t>(v) < vertices.size())
            glVertex3fv(&vertices[static_cast<std::size_t>(v)].x);
    }
    glEnd();
    glPopMatrix();

    // The translucent sphere, hidden where the surface is in front of it; without depth writes it
    // leaves the depth the brush picks from as the surface made it.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glColor4f(0.5f, 0.5f, 1.0f, 0.05f);
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    sphere.drawFull(false);
    glPopMatrix();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace niControls
