/*
 * Draws a shared polygon surface with legacy OpenGL and picks its objects, triangles or vertices.
 * setSurface installs a surface and clears the selection; for large meshes it computes vertex
 * normals on a std::async task, and every reader of normals or of the surface waits for that task
 * first. drawSurface draws a point preview while interacting, or else drawFull, which sets up GL
 * material state and lets drawTriangles choose between vertex arrays and an immediate-mode path
 * that can reorder, hide, recolour or retexture single triangles. Calls may draw a triangle range
 * (a piece); per-surface extras are drawn only with the last piece. Picking takes a processor clip
 * test when GL state allows it and GL selection mode otherwise. It stamps the selection with the
 * surface revision so that dropStaleSelection can discard indices after an edit.
 */
#include "tools/niPolySurfRenderer.h"

#include "tools/VisibilityFilter.h"
#include "tools/niClipPick.h"
#include "tools/niDepthOrder.h"
#include "tools/niGLTexture.h"
#include "tools/niIndexRuns.h"
#include "tools/niNormalLengths.h"
#include "view/glMatrices.h"

#include "geometry/niRelease.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace niControls {

using niTypes::niBox3f;
using niTypes::niMatrix4d;
using niTypes::niPoint2;
using niTypes::niPoint3;
using niTypes::niPolySurface;
using niTypes::niSurface;

namespace {

// Yellow for normal lines and white for boundary edges, as unsigned bytes for glColor3ubv.
constexpr GLubyte kNormalsColour[3] = {255, 255, 0};
constexpr GLubyte kBoundaryColour[3] = {255, 255, 255};
// Points of a cloud are drawn larger than the simplified view's points, so that sparse clouds
// read as a shape.
constexpr float kCloudPointSize = 2.0f;
// Selected points and the outline of a selected object, in pixels.
constexpr float kSelectedPointPixels = 6.0f;
constexpr float kOutlinePixels = 2.0f;

// A GL selection hit record: the number of names on the name stack, the nearest and the
// farthest depth of the hit, then the names. Picking keeps one name on the stack, the
// element index, so a record is four words.
constexpr std::size_t kHitNameCountWord = 0;
constexpr std::size_t kHitHeaderWords = 3;
// readHits sizes the select buffer at this many words per element, so every element's hit record
// fits.
constexpr std::size_t kHitRecordWords = kHitHeaderWords + 1;

// The colour of a surface drawn while it is selected.
std::array<int, 3> brightened(std::array<int, 3> colour)
{
    // Example: 200 becomes 260 and is clamped to 255; 100 becomes 130. Black stays black.
    for (int& c : colour)
        c = std::min(255, static_cast<int>(c * 1.3));
    return colour;
}

// Of a few saturated colours, the one farthest from the colour: it marks selected points and
// objects on a surface of any colour.
std::array<int, 3> contrasting(const std::array<int, 3>& colour)
{
    // Squared distance picks the mark. For a surface of (255, 0, 255), magenta scores 0, blue
    // 65025, yellow 130050 and green 178450, so green is chosen. Ties keep the earlier mark,
    // because the test is strict.
    static constexpr std::array<std::array<int, 3>, 4> kMarks{
        {{{255, 0, 255}}, {{0, 220, 0}}, {{0, 0, 255}}, {{255, 255, 0}}}};
    std::array<int, 3> best = kMarks[0];
    int farthest = -1;
    for (const auto& mark : kMarks) {
        int distance = 0;
        for (int c = 0; c < 3; ++c)
            distance += (mark[c] - colour[c]) * (mark[c] - colour[c]);
        if (distance > farthest) {
            farthest = distance;
            best = mark;
        }
    }
    return best;
}

void setColour(const std::array<int, 3>& colour)
{
    glColor3ub(GLubyte(colour[0]), GLubyte(colour[1]), GLubyte(colour[2]));
}

bool insideUnitSquare(const niPoint2<float>& uv)
{
    // Both ends are included, so a coordinate of exactly 0 or 1 still counts as inside.
    return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f;
}

// Collects consecutive triangles into one glBegin/glEnd block as long as the texture state
// stays the same; texturing can only be switched outside a block.
class TriangleBatch
{
  public:
    // Closes a block left open by the last triangle, including when a loop exits by an exception.
    ~TriangleBatch() { end(); }

    void begin(bool textured)
    {
        // With the same texture state the block stays open, so consecutive triangles share one
        // glBegin.
        if (m_open && textured == m_textured)
            return;
        // GL_TEXTURE_2D may not be switched between glBegin and glEnd, so any open block is closed
        // first.
        end();
        if (textured)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        glBegin(GL_TRIANGLES);
        m_open = true;
        m_textured = textured;
    }

    void end()
    {
        if (m_open)
            glEnd();
        m_open = false;
    }

  private:
    bool m_open = false;
    bool m_textured = false;
};

// Everything one immediate-mode triangle needs besides its index and texture coordinates.
struct TriangleStyle
{
    // The style holds references: the surface and mask must outlive it. Callers keep a local empty
    // mask alive for the whole loop.
    const niPolySurface& surface;
    const std::vector<unsigned char>& polygonMask;
    // RGBA in the range 0 to 1, used when the triangle is neither selected nor textured.
    GLfloat base[4];
    bool textureOn;
    bool smooth;
    bool vertexNormals;
    bool triangleNormals;
};

// Uses the stored triangle normal when there is one per triangle. Otherwise it takes the cross
// product of two edges: for corners (0,0,0), (1,0,0), (0,1,0) it gives (0,0,1).
niPoint3<float> flatNormal(const TriangleStyle& style, std::size_t index)
{
    if (style.triangleNormals)
        return style.surface.triangleNormals()[index];
    const auto& v = style.surface.vertices();
    const niPoint3<int>& t = style.surface.triangles()[index];
    niPoint3<float> n = niTypes::cross(v.at(t.y) - v.at(t.x), v.at(t.z) - v.at(t.x));
    niTypes::normalize(n);
    return n;
}

// Draws triangle index with its corner texture coordinates uv (null for none).
void drawTriangle(TriangleBatch& batch, const TriangleStyle& style, std::size_t index,
                  const niPoint2<float>* const uv[3])
{
    // uv[0] null means no coordinates; callers set all three pointers or none. Texturing needs
    // every corner inside the unit square.
    const bool textured = uv[0] && style.textureOn && insideUnitSquare(*uv[0]) && insideUnitSquare(*uv[1]) &&
                          insideUnitSquare(*uv[2]);
    batch.begin(textured);
    // A selected polygon (mask byte 1) is drawn red, which overrides texture and base colour. The
    // size check lets a short or empty mask select nothing.
    if (index < style.polygonMask.size() && style.polygonMask[index] == 1)
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    else if (textured)
        glColor4f(1.0f, 1.0f, 1.0f, style.base[3]);
    else
        glColor4fv(style.base);
    // Per-corner normals need both smooth shading and a full set of vertex normals; otherwise the
    // whole triangle gets one flat normal.
    const bool cornerNormals = style.smooth && style.vertexNormals;
    if (!cornerNormals) {
        const niPoint3<float> n = flatNormal(style, index);
        glNormal3f(n.x, n.y, n.z);
    }
    const niPoint3<int>& t = style.surface.triangles()[index];
    for (int k = 0; k < 3; ++k) {
        const std::size_t v = static_cast<std::size_t>(t[k]);
        if (cornerNormals)
            glNormal3fv(&style.surface.vertexNormals().at(v).x);
        if (textured)
            glTexCoord2f(uv[k]->x, uv[k]->y);
        glVertex3fv(&style.surface.vertices().at(v).x);
    }
}

} // namespace

niPolySurfRenderer::niPolySurfRenderer()
{
    objectKind = KIND_SURFACE;
}

niPolySurfRenderer::~niPolySurfRenderer()
{
    // The worker writes into the surface, which others may go on using: it must be done first.
    if (m_normalsJob.valid())
        m_normalsJob.wait();
}

void niPolySurfRenderer::setSurface(const SurfacePtr& surface, const std::optional<niMatrix4d>& transform,
                                    int red, int green, int blue, const std::wstring& surfaceName)
{
    // A running job must finish before the surface is replaced; get also rethrows any failure from
    // that job here.
    waitForNormals();
    setName(surfaceName);
    setSurfaceColour(red, green, blue);
    m_textureName = 0;
    m_materialTextureNames.clear();
    m_surface = surface;
    // A selection names elements of the former surface.
    m_selection.clear();
    m_hits.clear();
    // Stamped with the new surface's revision, so dropStaleSelection does not treat the fresh
    // empty selection as stale.
    m_selectionRevision = m_surface ? m_surface->getRevision() : 0;
    m_normalLengths.clear();
    m_normalLengthsRevision = 0;
    m_coordinateCheckRevision = 0;
    if (!m_surface)
        return;
    if (transform)
        setTransform(*transform);
    // Small meshes get their normals right away on the calling thread, and no job is left pending.
    if (m_surface->vertices().size() < kBackgroundNormalsVertices) {
        m_surface->update(niSurface::VERTEX_NORMALS);
        return;
    }
    // The worker writes only the vertex normals; meanwhile the base data may be read by the
    // camera fit and the point preview, which do without the normals.
    m_normalsJob =
        std::async(std::launch::async, [surface = m_surface] { surface->update(niSurface::VERTEX_NORMALS); });
}

void niPolySurfRenderer::waitForNormals() const
{
    // get rethrows a worker exception and leaves the future invalid, so later calls return at
    // once.
    if (m_normalsJob.valid())
        m_normalsJob.get();
}

bool niPolySurfRenderer::isReadyToDraw() const
{
    // A zero-second wait polls the job without blocking.
    return !m_normalsJob.valid() ||
           m_normalsJob.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const niPolySurfRenderer::SurfacePtr& niPolySurfRenderer::surface() const
{
    // Callers such as paintedElements read the surface while the job might write normals, so they
    // wait for it first.
    waitForNormals();
    return m_surface;
}

void niPolySurfRenderer::setSurfaceCopy(const SurfacePtr& surface, const std::optional<niMatrix4d>& transform,
                                        int red, int green, int blue, const std::wstring& surfaceName)
{
    SurfacePtr copy;
    if (surface) {
        // A deep copy, so releasing data affects only the renderer's own surface.
        copy = std::make_shared<niPolySurface>(*surface);
        copy->releaseData(kCopyReleaseMask);
    }
    setSurface(copy, transform, red, green, blue, surfaceName);
}

void niPolySurfRenderer::setSurfaceRandomColour(const SurfacePtr& surface, const std::wstring& surfaceName)
{
    const auto component = [] {
        // rand()/RAND_MAX lies in [0, 1]; scaled to 0..255 and truncated, so only RAND_MAX itself
        // gives 255.
        return static_cast<int>(std::rand() / static_cast<double>(RAND_MAX) * 255.0);
    };
    const int red = component();
    const int green = component();
    const int blue = component();
    setSurfaceCopy(surface, std::nullopt, red, green, blue, surfaceName);
}

int niPolySurfRenderer::pointStepFor(std::size_t vertexCount, int simpleVertexCount)
{
    // A step of 0 turns the point preview off. Example: 1,000,000 vertices with a target of 10,000
    // give a step of 100; 5,000 vertices give 0.
    if (simpleVertexCount <= 0)
        return 0;
    return static_cast<int>(std::min<std::size_t>(vertexCount / static_cast<std::size_t>(simpleVertexCount),
                                                  static_cast<std::size_t>(INT_MAX)));
}

void niPolySurfRenderer::setSurfaceColour(int red, int green, int blue)
{
    m_surfaceColour = {red, green, blue};
    // The inverse colour is used for the wire overlay, so its lines stand out from the fill.
    m_inverseColour = {255 - red, 255 - green, 255 - blue};
}

void niPolySurfRenderer::render(RenderContext& context)
{
    drawSurface(context, true);
}

bool niPolySurfRenderer::renderOk(RenderContext& context)
{
    // Passes false, so the depth state is set only for a full draw, not for the point preview.
    drawSurface(context, false);
    return true;
}

void niPolySurfRenderer::drawSurface(RenderContext& context, bool setDepthState)
{
    if (!isRenderable())
        return;
    // The preview is used only while interacting and only with a positive step; drawPoints needs a
    // step above 0.
    const bool simplified = context.interacting && m_pointStep > 0;
    if (setDepthState || !simplified)
        applyDepthState(context);
    // The preview draws all points in one call and counts as the last piece.
    const Piece piece = simplified ? Piece{0, 0, true} : pieceOf(context);
    if (simplified)
        drawSimplified();
    else
        drawFull(hasSelection(), piece);
    // Selected vertices show even in the preview; the object outline only in a full draw.
    if (piece.last && m_selection.type() == SELECT_VERTEX)
        drawSelectedVertices();
    if (piece.last && !simplified && m_selection.type() == SELECT_OBJECT && hasSelection())
        drawObjectOutline();
}

// Example: 100 triangles with pieceBegin 80 and pieceEnd 200 give [80, 100), the last piece.
// pieceBegin 150 with pieceEnd 120 gives the empty range [100, 100), also last.
niPolySurfRenderer::Piece niPolySurfRenderer::pieceOf(const RenderContext& context) const
{
    const std::size_t size = m_surface ? m_surface->triangles().size() : 0;
    // An unpieceable surface is always the whole range, marked last.
    if (pieceableSize() == 0)
        return {0, size, true};
    const std::size_t end = std::min(context.pieceEnd, size);
    return {std::min(context.pieceBegin, end), end, end == size};
}

std::size_t niPolySurfRenderer::pieceableSize() const
{
    // A depth-sorted order is computed anew for each draw, and materials are drawn one after
    // the other: both are drawn in one go.
    if (!m_surface || m_depthSorted || (getRenderSettings().textureOn && m_surface->hasMaterials()))
        return 0;
    return m_surface->triangles().size();
}

void niPolySurfRenderer::applyDepthState(RenderContext& /*context*/)
{
    // GL_LEQUAL lets a later pass at equal depth draw over an earlier one.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void niPolySurfRenderer::drawSimplified()
{
    drawPoints(static_cast<std::size_t>(m_pointStep), 1.0f, m_surfaceColour);
}

void niPolySurfRenderer::drawPoints(std::size_t step, float size, const std::array<int, 3>& colour)
{
    if (!m_surface || m_surface->vertices().empty())
        return;
    const auto& vertices = m_surface->vertices();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPointSize(size);
    glColor3f(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f);
    glBegin(GL_POINTS);
    // Every step-th vertex is drawn; hidden vertices are skipped.
    for (std::size_t i = 0; i < vertices.size(); i += step) {
        if (!isVertexHidden(i))
            glVertex3fv(&vertices[i].x);
    }
    glEnd();
    // Point size and lighting are restored, because other draws assume size 1 and the configured
    // lighting.
    glPointSize(1.0f);
    if (getRenderSettings().lightOn)
        glEnable(GL_LIGHTING);
}

void niPolySurfRenderer::drawFull(bool highlight)
{
    drawFull(highlight, Piece{0, m_surface ? m_surface->triangles().size() : 0, true});
}

void niPolySurfRenderer::drawFull(bool highlight, const Piece& piece)
{
    if (!m_surface)
        return;
    // The normals may still be under construction when drawing starts.
    waitForNormals();
    // A point cloud (vertices without triangles, as scanners write them) is drawn as its
    // points whatever the render mode: there is nothing to fill or outline.
    if (m_surface->triangles().empty()) {
        drawPoints(1, kCloudPointSize, highlight ? brightened(m_surfaceColour) : m_surfaceColour);
        return;
    }
    const RenderSettings& renderSettings = getRenderSettings();
    glEnable(GL_NORMALIZE);
    if (renderSettings.lightOn)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    static constexpr GLenum kPolygonModes[3] = {GL_POINT, GL_LINE, GL_FILL};
    // 0 draws points, 1 lines, 2 fills; values out of range are clamped to the nearest mode.
    glPolygonMode(GL_FRONT_AND_BACK, kPolygonModes[std::clamp(renderSettings.renderMode, 0, 2)]);
    glShadeModel(renderSettings.shadeMode == RenderSettings::FLAT ? GL_FLAT : GL_SMOOTH);
    if (renderSettings.backfaceMode == RenderSettings::BACKFACE_CULL) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With colour material the diffuse colour follows glColor, so per-triangle colours (such as
    // red for a selection) light correctly.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glPointSize(1.0f);

    std::array<int, 3> colour = m_surfaceColour;
    const bool textured = renderSettings.textureOn && m_textureName != 0;
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_textureName);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // White under GL_MODULATE leaves the texture colours as they are.
        colour = {255, 255, 255};
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (highlight)
        colour = brightened(colour);
    // Kept for the immediate path, whose TriangleStyle takes its base colour from here.
    m_materialColour = {static_cast<unsigned char>(colour[0]), static_cast<unsigned char>(colour[1]),
                        static_cast<unsigned char>(colour[2]), static_cast<unsigned char>(m_alpha)};

    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const GLfloat diffuse[4] = {m_materialColour[0] / 255.0f, m_materialColour[1] / 255.0f,
                                m_materialColour[2] / 255.0f, m_materialColour[3] / 255.0f};
    // Specular, emission and ambient are zeroed, so only diffuse light shades the surface.
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glColor4fv(diffuse);
    glLineWidth(1.0f);

    drawTriangles(piece);

    if (textured)
        glDisable(GL_TEXTURE_2D);
}

void niPolySurfRenderer::drawTriangles(const Piece& piece)
{
    // Read before drawing, because the wire overlay turns lighting on and the extras turn it off;
    // it is restored afterwards.
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    if (needsImmediatePath())
        drawImmediate(piece);
    else
        drawVertexArrays(piece);

    const RenderSettings& renderSettings = getRenderSettings();
    // The overlay is drawn only over solid fill; in wire or point mode it would just repeat the
    // geometry.
    if ((renderSettings.featureFlags & RenderSettings::WIRE_OVER_SOLID) &&
        renderSettings.renderMode == RenderSettings::SOLID)
        drawWireOverlay(piece);
    // Normals and boundary are drawn once, after the last piece, not once per piece.
    if (piece.last)
        drawOncePerSurface(lighting);
    else
        restoreLighting(lighting);
}

void niPolySurfRenderer::restoreLighting(bool lighting)
{
    if (lighting)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

void niPolySurfRenderer::drawOncePerSurface(bool lighting)
{
    const RenderSettings& renderSettings = getRenderSettings();
    if ((renderSettings.featureFlags & RenderSettings::NORMALS_FOR_VERTEX) && hasVertexNormals()) {
        updateNormalLengths();
        // drawNormals indexes the lengths by vertex, so it runs only when there is a length for
        // every vertex.
        if (m_normalLengths.size() == m_surface->vertices().size())
            drawNormals();
    } else {
        // With normals off, the lengths are freed; the zero revision forces a rebuild when they
        // are turned on.
        niTypes::release(m_normalLengths);
        m_normalLengthsRevision = 0;
    }
    if (renderSettings.featureFlags & RenderSettings::BOUNDARY_LINE)
        drawBoundary();
    restoreLighting(lighting);
}

bool niPolySurfRenderer::needsImmediatePath() const
{
    const RenderSettings& renderSettings = getRenderSettings();
    // Vertex arrays cannot reorder, skip, recolour or retexture single triangles, or give one
    // normal per triangle, so each of these cases takes the immediate path.
    return m_depthSorted || anyTriangleHidden() || (renderSettings.textureOn && hasCoordinatesOutside()) ||
           (m_selection.type() == SELECT_POLYGON &&
            m_selection.mask().size() == m_surface->triangles().size()) ||
           (renderSettings.shadeMode == RenderSettings::FLAT && !hasTriangleNormals()) ||
           (renderSettings.textureOn && m_surface->hasMaterials());
}

bool niPolySurfRenderer::hasCoordinatesOutside() const
{
    if (!hasVertexCoordinates())
        return false;
    // Cached per surface revision; the scan runs again only after an edit.
    if (m_coordinateCheckRevision == m_surface->getRevision())
        return m_coordinatesOutside;
    const auto& uv = m_surface->wholeTexture().coordinates;
    m_coordinatesOutside = false;
    for (const niPoint3<int>& t : m_surface->triangles()) {
        // One triangle with any corner outside the unit square is enough. uv.at throws if a corner
        // index passes the coordinate list.
        if (!insideUnitSquare(uv.at(t.x)) || !insideUnitSquare(uv.at(t.y)) || !insideUnitSquare(uv.at(t.z))) {
            m_coordinatesOutside = true;
            break;
        }
    }
    m_coordinateCheckRevision = m_surface->getRevision();
    return m_coordinatesOutside;
}

void niPolySurfRenderer::drawVertexArrays(const Piece& piece)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    // A stride of 12 bytes: three packed floats per vertex, and the same for the normals.
    glVertexPointer(3, GL_FLOAT, 12, m_surface->vertices().data());
    if (hasVertexNormals()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 12, m_surface->vertexNormals().data());
    }
    if (hasVertexCoordinates()) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, m_surface->wholeTexture().coordinates.data());
    }
    // The index range tells the driver which vertices a draw uses, and the driver copies them
    // all: without it a driver may copy every vertex up to the highest index, and a run of
    // triangles far apart in the vertex array would copy what lies between them.
    const niPoint3<int>* first = m_surface->triangles().data() + piece.begin;
    // run.begin and run.end count from the start of the piece. A wide run holds a single triangle
    // drawn through glArrayElement.
    for (const niIndexRun& run : narrowIndexRuns(first, piece.end - piece.begin)) {
        const niPoint3<int>* triangles = first + run.begin;
        if (run.wide) {
            // One triangle whose corners are taken from the arrays one by one.
            glBegin(GL_TRIANGLES);
            for (int k = 0; k < 3; ++k)
                glArrayElement((*triangles)[k]);
            glEnd();
            continue;
        }
        // Three indices per triangle; lowest and highest bound the vertex range for the driver.
        glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(run.lowest), static_cast<GLuint>(run.highest),
                            static_cast<GLsizei>(3 * (run.end - run.begin)), GL_UNSIGNED_INT, triangles);
    }
    // All client arrays are switched off, so later immediate-mode draws do not read stale
    // pointers.
    disableArrays();
}

void niPolySurfRenderer::disableArrays()
{
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void niPolySurfRenderer::drawImmediate(const Piece& piece)
{
    const RenderSettings& renderSettings = getRenderSettings();
    // The name list has the material count only once prepareResources has run; until then the
    // single-texture path is used.
    if (renderSettings.textureOn && m_surface->hasMaterials() &&
        m_materialTextureNames.size() == m_surface->materials().size()) {
        drawMaterials();
        return;
    }
    // An empty mask, declared before the style that refers to it, so it outlives the loop.
    const std::vector<unsigned char> noMask;
    const TriangleStyle style{*m_surface,
                              m_selection.type() == SELECT_POLYGON ? m_selection.mask() : noMask,
                              {m_materialColour[0] / 255.0f, m_materialColour[1] / 255.0f,
                               m_materialColour[2] / 255.0f, m_alpha / 255.0f},
                              renderSettings.textureOn && m_textureName != 0,
                              renderSettings.shadeMode != RenderSettings::FLAT,
                              hasVertexNormals(),
                              hasTriangleNormals()};
    const auto& triangles = m_surface->triangles();
    const auto* coordinates = hasVertexCoordinates() ? &m_surface->wholeTexture().coordinates : nullptr;
    std::vector<int> order;
    // The order is rebuilt on every draw. pieceableSize returns 0 when sorting, so the piece spans
    // the whole order.
    if (m_depthSorted)
        order = backToFrontOrder(m_surface->vertices(), triangles);
    TriangleBatch batch;
    for (std::size_t j = piece.begin; j < piece.end; ++j) {
        // j is a position in the back-to-front order, and i is the triangle found there.
        const std::size_t i = m_depthSorted ? static_cast<std::size_t>(order[j]) : j;
        if (isTriangleHidden(i))
            continue;
        const niPoint2<float>* uv[3] = {nullptr, nullptr, nullptr};
        if (coordinates) {
            for (int k = 0; k < 3; ++k)
                uv[k] = &coordinates->at(static_cast<std::size_t>(triangles[i][k]));
        }
        drawTriangle(batch, style, i, uv);
    }
}

void niPolySurfRenderer::drawMaterials()
{
    const RenderSettings& renderSettings = getRenderSettings();
    const std::vector<unsigned char> noMask;
    const TriangleStyle style{*m_surface,
                              m_selection.type() == SELECT_POLYGON ? m_selection.mask() : noMask,
                              {m_materialColour[0] / 255.0f, m_materialColour[1] / 255.0f,
                               m_materialColour[2] / 255.0f, m_alpha / 255.0f},
                              true,
                              renderSettings.shadeMode != RenderSettings::FLAT,
                              hasVertexNormals(),
                              hasTriangleNormals()};
    const auto& materials = m_surface->materials();
    for (std::size_t m = 0; m < materials.size(); ++m) {
        const niTypes::niTextureMaterial& material = materials[m];
        // A material needs coordinates and one index triple per listed triangle; any other
        // material is skipped.
        const int count = material.triangleCount();
        if (count == 0 || material.coordinates.empty() ||
            material.indices.size() < static_cast<std::size_t>(count))
            continue;
        glBindTexture(GL_TEXTURE_2D, m_materialTextureNames[m]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor3f(1.0f, 1.0f, 1.0f);
        TriangleBatch batch;
        for (int j = 0; j < count; ++j) {
            // A material covering all triangles uses position j as the triangle index; otherwise
            // its triangle list names them.
            const std::size_t i = material.coversAll() ? static_cast<std::size_t>(j)
                                                       : static_cast<std::size_t>(material.triangles[j]);
            // The exception leaves this scope, and the batch destructor closes any open glBegin
            // block.
            if (i >= m_surface->triangles().size())
                throw std::out_of_range("niPolySurfRenderer: material triangle out of range");
            if (isTriangleHidden(i))
                continue;
            const niPoint3<int>& corners = material.indices[static_cast<std::size_t>(j)];
            const niPoint2<float>* uv[3];
            for (int k = 0; k < 3; ++k)
                uv[k] = &material.coordinates.at(static_cast<std::size_t>(corners[k]));
            drawTriangle(batch, style, i, uv);
        }
    }
    // After the textured materials, triangles whose table entry has no material (a negative value)
    // are drawn untextured. This happens only when the table has one entry per triangle.
    glDisable(GL_TEXTURE_2D);
    const auto& table = m_surface->triangleTable();
    if (table.size() != m_surface->triangles().size())
        return;
    const niPoint2<float>* none[3] = {nullptr, nullptr, nullptr};
    TriangleBatch batch;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].material < 0 && !isTriangleHidden(i))
            drawTriangle(batch, style, i, none);
    }
}

void niPolySurfRenderer::drawWireOverlay(const Piece& piece)
{
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(1.0f);
    GLfloat m[16];
    // In GL's column-major layout m[2], m[6] and m[10] form the row that gives eye-space z. As a
    // vector in object space it points towards the viewer.
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    niPoint3<float> towardsViewer(m[2], m[6], m[10]);
    niTypes::normalize(towardsViewer);
    glPushMatrix();
    // The lines are moved 0.01 object units towards the viewer, so they pass the depth test
    // against the fill they overlay.
    glTranslatef(0.01f * towardsViewer.x, 0.01f * towardsViewer.y, 0.01f * towardsViewer.z);
    glDisable(GL_TEXTURE_2D);
    glColor3ub(static_cast<GLubyte>(m_inverseColour[0]), static_cast<GLubyte>(m_inverseColour[1]),
               static_cast<GLubyte>(m_inverseColour[2]));
    const bool normals = hasVertexNormals();
    const auto& vertices = m_surface->vertices();
    const auto& triangles = m_surface->triangles();
    glBegin(GL_TRIANGLES);
    for (std::size_t i = piece.begin; i < piece.end; ++i) {
        if (isTriangleHidden(i))
            continue;
        for (int k = 0; k < 3; ++k) {
            const std::size_t v = static_cast<std::size_t>(triangles[i][k]);
            if (normals)
                glNormal3fv(&m_surface->vertexNormals().at(v).x);
            glVertex3fv(&vertices.at(v).x);
        }
    }
    glEnd();
    glPopMatrix();
    // Restores fill mode, so drawing that follows is not left in line mode.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void niPolySurfRenderer::updateNormalLengths()
{
    // Recomputed only after an edit or a change in vertex count.
    if (m_normalLengthsRevision == m_surface->getRevision() &&
        m_normalLengths.size() == m_surface->vertices().size())
        return;
    m_normalLengths = niControls::normalLengths(m_surface->vertices(), m_surface->triangles());
    m_normalLengthsRevision = m_surface->getRevision();
}

void niPolySurfRenderer::drawNormals()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3ubv(kNormalsColour);
    const auto& vertices = m_surface->vertices();
    const auto& normals = m_surface->vertexNormals();
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (isVertexHidden(i))
            continue;
        // The tip lies along the normal, scaled by that vertex's length.
        const niPoint3<float> tip = vertices[i] + normals[i] * m_normalLengths[i];
        glVertex3fv(&vertices[i].x);
        glVertex3fv(&tip.x);
    }
    glEnd();
}

void niPolySurfRenderer::drawBoundary()
{
    // The surface is asked for neighbour and boundary data before they are read; the size checks
    // below guard against data that did not come.
    m_surface->update(niSurface::TRIANGLE_NEIGHBOURS | niSurface::BOUNDARY_TRIANGLES);
    const auto& boundary = m_surface->boundaryTriangles();
    const auto& neighbours = m_surface->triangleNeighbours();
    const auto& triangles = m_surface->triangles();
    const auto& vertices = m_surface->vertices();
    if (boundary.size() != triangles.size() || neighbours.size() != triangles.size())
        return;
    glDisable(GL_LIGHTING);
    glColor3ubv(kBoundaryColour);
    glLineWidth(5.0f);
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // Only triangles flagged as boundary are examined. A negative neighbour k means edge k,
        // from corner k to corner (k + 1) % 3, is open; for k = 2 that is the edge from corner 2
        // back to corner 0.
        if (!boundary.test(static_cast<long long>(i)))
            continue;
        for (int k = 0; k < 3; ++k) {
            if (neighbours[i][k] >= 0)
                continue;
            glVertex3fv(&vertices.at(static_cast<std::size_t>(triangles[i][k])).x);
            glVertex3fv(&vertices.at(static_cast<std::size_t>(triangles[i][(k + 1) % 3])).x);
        }
    }
    glEnd();
    glLineWidth(1.0f);
}

void niPolySurfRenderer::drawSelectedVertices()
{
    if (m_selection.empty() || !m_surface)
        return;
    const auto& vertices = m_surface->vertices();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Large points in a colour far from the surface's, each with a black rim.
    const std::array<int, 3> colours[2] = {{{0, 0, 0}}, contrasting(m_surfaceColour)};
    const float sizes[2] = {kSelectedPointPixels + 2.0f, kSelectedPointPixels};
    for (int pass = 0; pass < 2; ++pass) {
        glPointSize(sizes[pass]);
        setColour(colours[pass]);
        glBegin(GL_POINTS);
        for (int s : m_selection.indices()) {
            const std::size_t i = static_cast<std::size_t>(s);
            // Indices outside the vertex list are skipped rather than read.
            if (s >= 0 && i < vertices.size() && !isVertexHidden(i))
                glVertex3fv(&vertices[i].x);
        }
        glEnd();
    }
    glPointSize(1.0f);
    if (getRenderSettings().lightOn)
        glEnable(GL_LIGHTING);
}

void niPolySurfRenderer::drawObjectOutline()
{
    if (!m_surface || m_surface->vertices().empty())
        return;
    // The box is cached per revision, so an unchanged surface is not scanned again.
    if (m_outlineRevision != m_surface->getRevision()) {
        m_outlineBox = niTypes::boundingBox(m_surface->vertices().data(), m_surface->vertices().size());
        m_outlineRevision = m_surface->getRevision();
    }
    const niPoint3<float>& low = m_outlineBox.min;
    const niPoint3<float>& high = m_outlineBox.max;
    // Bit 1 picks high x, bit 2 high y and bit 4 high z: corner 0 is the low corner and corner 7
    // the high one.
    const auto corner = [&low, &high](int bits) {
        return niPoint3<float>(bits & 1 ? high.x : low.x, bits & 2 ? high.y : low.y,
                               bits & 4 ? high.z : low.z);
    };
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(kOutlinePixels);
    setColour(contrasting(m_surfaceColour));
    glBegin(GL_LINES);
    // The twelve edges: corners that differ in one coordinate bit.
    for (int from = 0; from < 8; ++from) {
        // Each edge is drawn from its corner with the bit clear, so 8 corners times 3 bits, half
        // skipped, give 12 edges. From corner 0 the edges go to 1, 2 and 4.
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (from & bit)
                continue;
            const niPoint3<float> a = corner(from);
            const niPoint3<float> b = corner(from | bit);
            glVertex3f(a.x, a.y, a.z);
            glVertex3f(b.x, b.y, b.z);
        }
    }
    glEnd();
    glLineWidth(1.0f);
    if (getRenderSettings().lightOn)
        glEnable(GL_LIGHTING);
}

void niPolySurfRenderer::prepareResources()
{
    if (!m_surface)
        return;
    const niTypes::niTextureMaterial& whole = m_surface->wholeTexture();
    // A whole-surface texture takes precedence; material textures are uploaded only when there is
    // none.
    if (hasVertexCoordinates() && whole.image && !whole.image->empty()) {
        uploadTexture(m_textureName, *whole.image);
        return;
    }
    const auto& materials = m_surface->materials();
    if (materials.empty())
        return;
    m_materialTextureNames.resize(materials.size(), 0);
    for (std::size_t m = 0; m < materials.size(); ++m) {
        // The loop stops at the first material without an image, so that material and the ones
        // after it keep the name 0.
        if (!materials[m].image || materials[m].image->empty())
            break;
        uploadTexture(m_materialTextureNames[m], *materials[m].image);
    }
}

void niPolySurfRenderer::releaseResources()
{
    deleteTexture(m_textureName);
    for (unsigned int& textureName : m_materialTextureNames)
        deleteTexture(textureName);
    m_materialTextureNames.clear();
}

int niPolySurfRenderer::renderPickColours(int selectionType, int firstId)
{
    if (!m_surface)
        return 0;
    // Attributes and the matrix are pushed and popped, so the pick state does not leak into normal
    // drawing.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The surface transform goes onto the modelview, so the pick ids land where the surface is
    // drawn.
    glMultMatrixd(toGLLayout(m_surface->transform()).data());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    drawPickElements(selectionType, firstId);
    glPopMatrix();
    glPopAttrib();
    // The selection mask is resized to the current element count.
    rebuildSelectedMask();
    if (selectionType == SELECT_OBJECT)
        return 1;
    // The number of ids this draw used from firstId: 1 for the object, otherwise one per element.
    return static_cast<int>(elementCount(selectionType));
}

void niPolySurfRenderer::drawPickElements(int selectionType, int firstId)
{
    // The id is split into RGBA bytes, low byte in red. Example: 0x00012345 gives red 0x45, green
    // 0x23, blue 0x01 and alpha 0. Blending, dithering and lighting are off, so the bytes reach
    // the framebuffer unchanged.
    const auto colour = [](unsigned int pickId) {
        glColor4ub(static_cast<GLubyte>(pickId & 0xFF), static_cast<GLubyte>((pickId >> 8) & 0xFF),
                   static_cast<GLubyte>((pickId >> 16) & 0xFF), static_cast<GLubyte>(pickId >> 24));
    };
    const auto& vertices = m_surface->vertices();
    const auto& triangles = m_surface->triangles();
    const unsigned int first = static_cast<unsigned int>(firstId);
    if (selectionType == SELECT_VERTEX) {
        glBegin(GL_POINTS);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            colour(first + static_cast<unsigned int>(i));
            glVertex3fv(&vertices[i].x);
        }
        glEnd();
        return;
    }
    if (selectionType != SELECT_OBJECT && selectionType != SELECT_POLYGON)
        return;
    // Object picking uses the one id firstId for every triangle; polygon picking overrides it per
    // triangle.
    colour(first);
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (selectionType == SELECT_POLYGON)
            colour(first + static_cast<unsigned int>(i));
        for (int k = 0; k < 3; ++k)
            glVertex3fv(&vertices.at(static_cast<std::size_t>(triangles[i][k])).x);
    }
    glEnd();
}

int niPolySurfRenderer::select(int selectionType, int selectionMode, const VisibilityFilter* filter)
{
    m_hits.clear();
    // A selection made stale by an edit is dropped before the new hits are combined with it.
    dropStaleSelection();
    try {
        // The processor test is used only in automatic mode and only when no culling or clip plane
        // would change GL's answer.
        if (m_pickPath == PICK_AUTO && cpuPickExact()) {
            const int selected =
                m_selection.combineMask(selectionType, selectionMode, cpuHits(selectionType, filter));
            m_selectionRevision = m_surface ? m_surface->getRevision() : 0;
            return selected;
        }
        int count = 0;
        // The fallback renders in GL selection mode; count receives the number of elements of the
        // type.
        m_hits = readHits(selectionType, count);
        if (filter)
            removeHidden(selectionType, *filter);
        const int selected =
            m_selection.combine(selectionType, selectionMode, m_hits, static_cast<std::size_t>(count));
        m_selectionRevision = m_surface ? m_surface->getRevision() : 0;
        return selected;
    } catch (const std::bad_alloc&) {
        m_hits.clear();
        m_selection.assign(selectionType, {}, elementCount(selectionType));
        return 0;
    }
}

// Face culling and user clip planes change what GL selection reports; the processor's pick
// leaves them to GL.
bool niPolySurfRenderer::cpuPickExact() const
{
    if (glIsEnabled(GL_CULL_FACE))
        return false;
    GLint planes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    for (GLint plane = 0; plane < planes; ++plane) {
        if (glIsEnabled(static_cast<GLenum>(GL_CLIP_PLANE0 + plane)))
            return false;
    }
    return true;
}

std::vector<unsigned char> niPolySurfRenderer::cpuHits(int selectionType,
                                                       const VisibilityFilter* filter) const
{
    const std::size_t count = elementCount(selectionType);
    if (count == 0)
        return {};
    const niMatrix4d& transform = m_surface->transform();
    // The clip-space test is built from the current GL matrices combined with the surface
    // transform.
    niClipPick pick(niClipPick::currentClipMatrix(transform), m_surface->vertices());
    const auto& triangles = m_surface->triangles();
    std::vector<unsigned char> hits(count, 0);
    if (selectionType == SELECT_OBJECT) {
        // The object counts as hit when any triangle is hit; hidden triangles and the filter are
        // not considered.
        hits[0] = std::any_of(triangles.begin(), triangles.end(),
                              [&pick](const niPoint3<int>& t) { return pick.triangleHit(t); });
        return hits;
    }
    const auto visible = [&](int v) {
        return !filter || pick.visible(static_cast<std::size_t>(v), transform, *filter);
    };
    if (selectionType == SELECT_POLYGON) {
        for (std::size_t i = 0; i < count; ++i) {
            const niPoint3<int>& t = triangles[i];
            // A triangle needs to be shown, be hit by the pick and have at least one corner the
            // filter accepts.
            hits[i] =
                !isTriangleHidden(i) && pick.triangleHit(t) && (visible(t.x) || visible(t.y) || visible(t.z));
        }
        return hits;
    }
    for (std::size_t v = 0; v < count; ++v)
        hits[v] = !isVertexHidden(v) && pick.pointHit(v) && visible(static_cast<int>(v));
    return hits;
}

void niPolySurfRenderer::removeHidden(int selectionType, const VisibilityFilter& filter)
{
    if (!m_surface)
        return;
    const niMatrix4d& transform = m_surface->transform();
    const auto& vertices = m_surface->vertices();
    const auto visible = [&](int v) {
        return filter.isVisible(transform.transform(vertices.at(static_cast<std::size_t>(v))));
    };
    const auto hidden = [&](int hit) {
        // A vertex is hidden when its world position is not visible; a triangle only when none of
        // its three corners is. Object hits are never removed.
        if (selectionType == SELECT_VERTEX)
            return !visible(hit);
        if (selectionType == SELECT_POLYGON) {
            const niPoint3<int>& t = m_surface->triangles().at(static_cast<std::size_t>(hit));
            return !visible(t.x) && !visible(t.y) && !visible(t.z);
        }
        return false;
    };
    m_hits.erase(std::remove_if(m_hits.begin(), m_hits.end(), hidden), m_hits.end());
}

std::vector<int> niPolySurfRenderer::readHits(int selectionType, int& elementCount)
{
    const std::size_t count = this->elementCount(selectionType);
    elementCount = static_cast<int>(count);
    if (count == 0)
        return {};
    // count times 4 must stay within INT_MAX, so the buffer size fits the GLsizei passed to
    // glSelectBuffer.
    if (count > static_cast<std::size_t>(INT_MAX) / kHitRecordWords)
        throw std::bad_alloc();
    std::vector<GLuint> buffer(kHitRecordWords * count, 0);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixd(toGLLayout(m_surface->transform()).data());
    // The buffer must be set before GL_SELECT is entered.
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    // A name is pushed, so each glLoadName has a stack slot to replace.
    glPushName(0);
    const auto& vertices = m_surface->vertices();
    const auto& triangles = m_surface->triangles();
    const auto corners = [&](std::size_t i) {
        for (int k = 0; k < 3; ++k)
            glVertex3fv(&vertices.at(static_cast<std::size_t>(triangles[i][k])).x);
    };
    if (selectionType == SELECT_OBJECT) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glLoadName(0);
        glBegin(GL_TRIANGLES);
        for (std::size_t i = 0; i < triangles.size(); ++i)
            corners(i);
        glEnd();
    } else if (selectionType == SELECT_POLYGON) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            if (isTriangleHidden(i))
                continue;
            glLoadName(static_cast<GLuint>(i));
            glBegin(GL_TRIANGLES);
            corners(i);
            glEnd();
        }
    } else {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (isVertexHidden(i))
                continue;
            glLoadName(static_cast<GLuint>(i));
            glBegin(GL_POINTS);
            glVertex3fv(&vertices[i].x);
            glEnd();
        }
    }
    glPopName();
    glFinish();
    // Leaving selection mode returns the record count, or a negative value on overflow, in which
    // case the loop below reads no records.
    const GLint hitCount = glRenderMode(GL_RENDER);
    glPopMatrix();

    std::vector<int> hits;
    std::size_t at = 0;
    // Records vary in length: three header words, then the names. The bounds test stops at a
    // record that would run past the buffer.
    for (GLint k = 0; k < hitCount && at + kHitHeaderWords <= buffer.size(); ++k) {
        const GLuint names = buffer[at + kHitNameCountWord];
        const std::size_t firstName = at + kHitHeaderWords;
        if (names > 0 && firstName < buffer.size())
            hits.push_back(static_cast<int>(buffer[firstName]));
        at = firstName + names;
    }
    return hits;
}

void niPolySurfRenderer::setSelection(int selectionType, const std::vector<int>& indices)
{
    m_hits.clear();
    // Cleared first, so assign starts from an empty selection of the new type.
    m_selection.clear();
    m_selection.assign(selectionType, indices, elementCount(selectionType));
    m_selectionRevision = m_surface ? m_surface->getRevision() : 0;
}

void niPolySurfRenderer::setSelectionMask(int selectionType, std::vector<unsigned char> mask)
{
    m_hits.clear();
    m_selection.clear();
    // A mask of the wrong length is replaced by all zeros, which gives an empty selection.
    if (mask.size() != elementCount(selectionType))
        mask.assign(elementCount(selectionType), 0);
    m_selection.combineMask(selectionType, niElementSelection::REPLACE, std::move(mask));
    m_selectionRevision = m_surface ? m_surface->getRevision() : 0;
}

bool niPolySurfRenderer::hasSelection() const
{
    dropStaleSelection();
    return !m_selection.empty();
}

const std::vector<int>& niPolySurfRenderer::selection() const
{
    dropStaleSelection();
    return m_selection.indices();
}

const std::vector<unsigned char>& niPolySurfRenderer::selectedMask() const
{
    dropStaleSelection();
    return m_selection.mask();
}

// An edit that changed the counts leaves indices that name other elements or none: such a
// selection is dropped once, when the revision has moved on, instead of failing a later pick.
void niPolySurfRenderer::dropStaleSelection() const
{
    const int revision = m_surface ? m_surface->getRevision() : 0;
    if (revision == m_selectionRevision)
        return;
    // The revision is recorded first, so the check runs once per edit.
    m_selectionRevision = revision;
    const std::size_t count = elementCount(m_selection.type());
    // Example: vertices {5, 99} selected, then an edit leaves 50 vertices: 99 does not fit, so the
    // selection is cleared. With {5, 40} the mask is rebuilt for 50 vertices.
    const bool fits = std::all_of(m_selection.indices().begin(), m_selection.indices().end(),
                                  [count](int i) { return i >= 0 && static_cast<std::size_t>(i) < count; });
    if (fits)
        m_selection.rebuildMask(count);
    else
        m_selection.clear();
}

niMatrix4d niPolySurfRenderer::getTransform() const
{
    return m_surface ? m_surface->transform() : niMatrix4d();
}

void niPolySurfRenderer::setTransform(const niMatrix4d& transform)
{
    // The transform lives in the shared surface, so setting it changes it for every holder of that
    // surface.
    if (m_surface)
        m_surface->transform() = transform;
}

bool niPolySurfRenderer::getBoundingBox(niBox3f& box) const
{
    if (!m_surface)
        return false;
    const auto current = niTypes::boundingBox(m_surface->vertices());
    // An empty vertex list has no box.
    if (!current)
        return false;
    box = *current;
    return true;
}

bool niPolySurfRenderer::hasVertexNormals() const
{
    // Every draw that uses the vertex normals asks here first.
    waitForNormals();
    // An empty vertex list reports no normals, even though the two empty sizes would match.
    return !m_surface->vertices().empty() &&
           m_surface->vertexNormals().size() == m_surface->vertices().size();
}

bool niPolySurfRenderer::hasTriangleNormals() const
{
    return m_surface->triangleNormals().size() == m_surface->triangles().size();
}

bool niPolySurfRenderer::hasVertexCoordinates() const
{
    return m_surface && !m_surface->vertices().empty() &&
           m_surface->wholeTexture().coordinates.size() == m_surface->vertices().size();
}

bool niPolySurfRenderer::isTriangleHidden(std::size_t triangle) const
{
    // Hiding applies only with the flag set and a visibility vector of matching length; a 0 entry
    // hides the triangle.
    return (m_hiddenFlags & HIDE_TRIANGLES) && m_triangleVisibility.size() == m_surface->triangles().size() &&
           m_triangleVisibility[triangle] == 0;
}

bool niPolySurfRenderer::isVertexHidden(std::size_t vertex) const
{
    return (m_hiddenFlags & HIDE_VERTICES) && m_vertexVisibility.size() == m_surface->vertices().size() &&
           m_vertexVisibility[vertex] == 0;
}

bool niPolySurfRenderer::anyTriangleHidden() const
{
    return (m_hiddenFlags & HIDE_TRIANGLES) && m_triangleVisibility.size() == m_surface->triangles().size() &&
           std::find(m_triangleVisibility.begin(), m_triangleVisibility.end(), 0) !=
               m_triangleVisibility.end();
}

std::size_t niPolySurfRenderer::elementCount(int selectionType) const
{
    // A surface without triangles has no elements of any type, so a point cloud cannot be picked.
    if (!m_surface || m_surface->triangles().empty())
        return 0;
    switch (selectionType) {
    case SELECT_OBJECT:
        return 1;
    case SELECT_POLYGON:
        return m_surface->triangles().size();
    case SELECT_VERTEX:
        return m_surface->vertices().size();
    default:
        return 0;
    }
}

void niPolySurfRenderer::rebuildSelectedMask()
{
    m_selection.rebuildMask(elementCount(m_selection.type()));
}

} // namespace niControls
