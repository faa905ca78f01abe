#pragma once

#include "geometry/niBox3f.h"
#include "geometry/niPolySurface.h"
#include "tools/niElementSelection.h"
#include "view/iRenderer.h"

#include <array>
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace niControls {

// Draws one niPolySurface in the GL view and answers element picking for it. It owns the GL
// textures of its surface and the current selection of elements (the object, polygons or
// vertices). The render settings copied in by the renderer collection choose how it draws.
class niPolySurfRenderer : public iRenderer
{
  public:
    using SurfacePtr = std::shared_ptr<niTypes::niPolySurface>;

    // How select finds its hits: on the processor with the same results as GL selection, falling
    // back to GL selection while state it does not model is on (face culling, clip planes), or
    // always in GL selection mode.
    enum PickPath
    {
        PICK_AUTO,
        PICK_GL
    };

    // Flags of setHiddenFlags: which visibility mask is in force.
    enum HiddenFlag
    {
        HIDE_TRIANGLES = 0x1000,
        HIDE_VERTICES = 0x2000
    };

    // The derived data a surface copy gives up: everything except the base data, the textures
    // and the vertex normals.
    static constexpr int kCopyReleaseMask = static_cast<int>(0xFFFAFFFE);

    // Vertex count from which setSurface builds the vertex normals on a worker thread.
    static constexpr std::size_t kBackgroundNormalsVertices = 1'000'000;

    niPolySurfRenderer();
    niPolySurfRenderer(const niPolySurfRenderer&) = delete;
    niPolySurfRenderer& operator=(const niPolySurfRenderer&) = delete;
    ~niPolySurfRenderer() override;

    // Shares surface (which may be empty), applies transform when given, sets the colour and
    // the name and brings the vertex normals up to date. A surface of kBackgroundNormalsVertices
    // or more gets them on a worker thread, so that its point preview need not wait for them:
    // until they are done the surface may only be read, not changed, and its vertex normals not
    // at all. Hence surface(), every draw that uses the normals, another setSurface and the
    // renderer's end wait for them; the first of them gets the worker's exception, if any. The
    // texture names of a former surface are forgotten, not deleted: release the resources first
    // when the GL context is at hand.
    void setSurface(const SurfacePtr& surface, const std::optional<niTypes::niMatrix4d>& transform, int red,
                    int green, int blue, const std::wstring& name);
    // As setSurface on a deep copy of surface that keeps only its base data, textures and
    // vertex normals (take surface from surface() of a renderer that shows it).
    void setSurfaceCopy(const SurfacePtr& surface, const std::optional<niTypes::niMatrix4d>& transform,
                        int red, int green, int blue, const std::wstring& name);
    // As setSurfaceCopy with a random colour.
    void setSurfaceRandomColour(const SurfacePtr& surface, const std::wstring& name);

    // The surface with its vertex normals done.
    const SurfacePtr& surface() const;
    // The surface for reading its base data; does not wait for the vertex normals.
    std::shared_ptr<niTypes::niSurface> getSurface() const override { return m_surface; }
    // Waits for the vertex normals of the last setSurface and rethrows the failure of their worker.
    void waitForNormals() const;

    // Draws the surface; while context.interacting is set and pointStep is above 0, only every
    // pointStep-th vertex as a point.
    void render(RenderContext& context) override;
    // Uploads the surface's texture images; needs the GL context current.
    void prepareResources() override;
    // Deletes every GL texture this renderer created.
    void releaseResources() override;
    // As render, without setting the depth state for the simplified point cloud.
    bool renderOk(RenderContext& context) override;
    // The triangle count; 0 (drawn in one go) for a depth-sorted surface or one drawn by
    // texture materials.
    std::size_t pieceableSize() const override;
    // False while the worker still builds the vertex normals; true once it has ended, whether
    // it failed or not, so that the next draw waits on it and reports its failure.
    bool isReadyToDraw() const override;
    int renderPickColours(int selectionType, int firstId) override;
    // Picks the elements of selectionType that GL selection reports under the current projection
    // (normally a pick matrix) and model-view, keeps those the filter passes (all without one)
    // and combines them with the selection by selectionMode (niElementSelection::Mode).
    int select(int selectionType, int selectionMode, const VisibilityFilter* filter) override;
    void setSelection(int selectionType, const std::vector<int>& indices) override;
    // Replaces the selection by the elements whose byte in mask (one per element of the type)
    // is not zero; a mask of another length selects nothing.
    void setSelectionMask(int selectionType, std::vector<unsigned char> mask);
    bool hasSelection() const override;
    void setPickPath(PickPath path) { m_pickPath = path; }
    niTypes::niMatrix4d getTransform() const override;
    void setTransform(const niTypes::niMatrix4d& transform) override;
    bool getBoundingBox(niTypes::niBox3f& box) const override;
    // Depth test on with GL_LEQUAL and depth writes on.
    virtual void applyDepthState(RenderContext& context);
    // Draws every triangle with the render settings, the colour and the alpha, without the
    // depth state; highlight brightens the colour.
    void drawFull(bool highlight);

    // The point step for a surface of vertexCount vertices when about simpleVertexCount
    // points should be drawn while interacting; 0 (never simplified) for a count of 0 or less.
    static int pointStepFor(std::size_t vertexCount, int simpleVertexCount);

    void setSurfaceColour(int red, int green, int blue);
    const std::array<int, 3>& surfaceColour() const { return m_surfaceColour; }
    const std::array<int, 3>& inverseColour() const { return m_inverseColour; }
    int alpha() const { return m_alpha; }
    void setAlpha(int value) { m_alpha = value; }
    // The colour of the last full draw, after the texture and highlight rules.
    const std::array<unsigned char, 4>& materialColour() const { return m_materialColour; }
    int pointStep() const { return m_pointStep; }
    void setPointStep(int value) { m_pointStep = value; }
    void setDepthSorted(bool value) { m_depthSorted = value; }
    void setObjectKind(int kind) { objectKind = kind; }

    int selectionType() const { return m_selection.type(); }
    // The selection drops itself when an edit of the surface left indices that no longer fit.
    const std::vector<int>& selection() const;
    const std::vector<unsigned char>& selectedMask() const;

    // Hidden elements: a mask entry of 0 hides its triangle or vertex while the matching flag is
    // set and the mask has one entry per element.
    int hiddenFlags() const { return m_hiddenFlags; }
    void setHiddenFlags(int flags) { m_hiddenFlags = flags; }
    std::vector<unsigned char>& triangleVisibility() { return m_triangleVisibility; }
    std::vector<unsigned char>& vertexVisibility() { return m_vertexVisibility; }
    bool isTriangleHidden(std::size_t triangle) const;
    bool isVertexHidden(std::size_t vertex) const;

    unsigned int textureName() const { return m_textureName; }
    const std::vector<unsigned int>& materialTextureNames() const { return m_materialTextureNames; }
    // The drawn length of each vertex normal, as of the last draw with normals shown.
    const std::vector<float>& normalLengths() const { return m_normalLengths; }

  private:
    // The range of triangles one draw covers; last when it reaches the end of the surface.
    struct Piece
    {
        std::size_t begin;
        std::size_t end;
        bool last;
    };

    void drawSurface(RenderContext& context, bool setDepthState);
    Piece pieceOf(const RenderContext& context) const;
    void drawSimplified();
    // Every step-th vertex that is not hidden as a point of the colour, without lighting.
    void drawPoints(std::size_t step, float size, const std::array<int, 3>& colour);
    void drawFull(bool highlight, const Piece& piece);
    void drawTriangles(const Piece& piece);
    void drawOncePerSurface(bool lighting);
    static void restoreLighting(bool lighting);
    bool needsImmediatePath() const;
    bool hasCoordinatesOutside() const;
    void drawVertexArrays(const Piece& piece);
    static void disableArrays();
    void drawImmediate(const Piece& piece);
    void drawMaterials();
    void drawWireOverlay(const Piece& piece);
    void updateNormalLengths();
    void drawNormals();
    void drawBoundary();
    void drawSelectedVertices();
    // The surface's bounding box in the contrasting colour: what marks a selected object.
    void drawObjectOutline();
    void drawPickElements(int selectionType, int firstId);
    std::vector<int> readHits(int selectionType, int& elementCount);
    bool cpuPickExact() const;
    // One byte per element of the type: the elements GL selection would hit that the filter passes.
    std::vector<unsigned char> cpuHits(int selectionType, const VisibilityFilter* filter) const;
    void dropStaleSelection() const;
    // Drops the hits the filter does not see: a polygon when none of its corners is visible.
    void removeHidden(int selectionType, const VisibilityFilter& filter);

    bool hasVertexNormals() const;
    bool hasTriangleNormals() const;
    bool hasVertexCoordinates() const;
    bool anyTriangleHidden() const;
    std::size_t elementCount(int selectionType) const;
    void rebuildSelectedMask();

    SurfacePtr m_surface;
    std::array<int, 3> m_surfaceColour{{0, 0, 0}};
    std::array<int, 3> m_inverseColour{{255, 255, 255}};
    int m_alpha = 255;
    std::array<unsigned char, 4> m_materialColour{{0, 0, 0, 255}};
    unsigned int m_textureName = 0;
    std::vector<unsigned int> m_materialTextureNames;
    int m_pointStep = 0;
    // Mutable so that a stale selection can drop itself on any access.
    mutable niElementSelection m_selection;
    mutable int m_selectionRevision = 0;
    std::vector<int> m_hits;
    PickPath m_pickPath = PICK_AUTO;
    int m_hiddenFlags = 0;
    bool m_depthSorted = false;
    std::vector<unsigned char> m_triangleVisibility;
    std::vector<unsigned char> m_vertexVisibility;
    std::vector<float> m_normalLengths;
    int m_normalLengthsRevision = 0;
    // The box the object outline is drawn around, for the surface revision it was found for.
    niTypes::niBox3f m_outlineBox;
    int m_outlineRevision = -1;
    mutable int m_coordinateCheckRevision = 0;
    mutable bool m_coordinatesOutside = false;
    // The vertex normals being built on a worker thread; invalid once waited for.
    mutable std::future<void> m_normalsJob;
};

} // namespace niControls
