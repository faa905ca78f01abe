#pragma once

#include "geometry/niBox3f.h"
#include "geometry/niMatrix4.h"
#include "view/RenderContext.h"
#include "view/RenderSettings.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace niTypes {
class niSurface;
}

namespace niControls {

class VisibilityFilter;

// The base of everything the view draws. Renderers form a tree below the collection's root;
// a parent holds its children, a child only refers back to its parent.
class iRenderer
{
  public:
    enum SelectionType
    {
        SELECT_OBJECT = 1,
        SELECT_POLYGON = 2,
        SELECT_VERTEX = 4
    };
    enum ObjectKind
    {
        KIND_NONE = 0,
        KIND_SURFACE = 1,
        KIND_SPHERE = 5
    };
    enum Layer
    {
        LAYER_SCENE = 0,
        LAYER_OVERLAY = 1,
        LAYER_FINAL = 2
    };

    virtual ~iRenderer();

    virtual void render(RenderContext& context) = 0;
    // Called once, with the GL context current, when the renderer is added to the collection.
    virtual void prepareResources() {}
    // Called when the renderer is removed from the collection.
    virtual void releaseResources() {}
    virtual bool renderOk(RenderContext& context);
    // The length of the drawing order that render can draw in pieces (see RenderContext), with
    // the same pixels as one draw; 0 when it draws in one go only.
    virtual std::size_t pieceableSize() const { return 0; }
    // False while the renderer still prepares its data on another thread; a progressive step
    // then draws none of its pieces, so the event loop runs on instead of waiting for it.
    virtual bool isReadyToDraw() const { return true; }
    // Draws the pickable elements in id colours from firstId; returns the number of ids used.
    virtual int renderPickColours(int /*selectionType*/, int /*firstId*/) { return 0; }
    // Returns the number of selected elements.
    virtual int select(int /*selectionType*/, int /*selectionMode*/, const VisibilityFilter* /*filter*/)
    {
        return 0;
    }
    virtual void setSelection(int /*selectionType*/, const std::vector<int>& /*indices*/) {}
    virtual bool hasSelection() const { return false; }
    virtual niTypes::niMatrix4d getTransform() const { return {}; }
    virtual void setTransform(const niTypes::niMatrix4d& /*transform*/) {}
    // False when the renderer has no extent.
    virtual bool getBoundingBox(niTypes::niBox3f& /*box*/) const { return false; }
    // The surface a surface renderer draws; empty for every other renderer.
    virtual std::shared_ptr<niTypes::niSurface> getSurface() const { return {}; }

    int getId() const { return id; }
    void setId(int value) { id = value; }
    const std::wstring& getName() const { return name; }
    void setName(const std::wstring& value) { name = value; }
    bool isRenderable() const { return renderable; }
    void setRenderable(bool value) { renderable = value; }
    bool isSelectable() const { return selectable; }
    void setSelectable(bool value) { selectable = value; }
    bool isTransformable() const { return transformable; }
    void setTransformable(bool value) { transformable = value; }
    RenderSettings& getRenderSettings() { return settings; }
    const RenderSettings& getRenderSettings() const { return settings; }
    void setRenderSettings(const RenderSettings& value) { settings = value; }
    int getObjectKind() const { return objectKind; }
    int getLayer() const { return layer; }

    std::shared_ptr<iRenderer> getParent() const { return parent.lock(); }
    void setParent(const std::shared_ptr<iRenderer>& value) { parent = value; }
    const std::vector<std::shared_ptr<iRenderer>>& getChildren() const { return children; }
    // Appends child unless it is a child already.
    void addChild(const std::shared_ptr<iRenderer>& child);
    void removeChild(const iRenderer* child);

  protected:
    int objectKind = KIND_NONE;
    int layer = LAYER_SCENE;

  private:
    int id = 0;
    std::wstring name;
    bool renderable = true;
    bool selectable = true;
    bool transformable = true;
    RenderSettings settings;
    std::weak_ptr<iRenderer> parent;
    std::vector<std::shared_ptr<iRenderer>> children;
};

// Draws renderer with its transform multiplied onto the model-view matrix, restored afterwards.
void renderTransformed(iRenderer& renderer, RenderContext& context);

} // namespace niControls
