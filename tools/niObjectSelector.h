#pragma once

#include "image/niImage.h"
#include "toolbar/niToolbarGLEvent.h"
#include "tools/niStrokeOverlay.h"
#include "view/iObjectSelector.h"
#include "view/iRenderer.h"

#include <wx/gdicmn.h>

#include <array>
#include <memory>
#include <vector>

namespace niControls {

class niFrameBufferObject;
class niRenderWindow;
class niRenderWindowFrame;
class VisibilityFilter;

// Selects whole surfaces, triangles or vertices in the 3D view with a Ctrl-drag rectangle or a
// Ctrl-paint brush: Shift at the end adds, Alt removes, neither replaces. Only what is visible is
// selected unless "visible only" is off (the view's "Select Through"). The selection itself is
// kept by the surface renderers; the selector decides what to pick, runs their picking and
// reports every change to its listener. A double click picks the nearest surface.
class niObjectSelector : public iObjectSelector, public iRenderer, public niToolbarGLEvent
{
  public:
    enum Method
    {
        METHOD_RECT = 1,
        METHOD_PAINT = 2
    };
    // Local ids of the "Selector" context submenu.
    enum MenuItem
    {
        MENU_ENABLE = 0,
        MENU_OBJECT = 1,
        MENU_POLYGON = 2,
        MENU_EDGE = 3,
        MENU_VERTEX = 4,
        MENU_RECT = 5,
        MENU_PAINT = 6
    };

    static constexpr float kBrushRadius = 20.0f;
    // Window depth at which the rectangle and the brush outline are drawn.
    static constexpr double kRectDepth = 0.9;
    static constexpr double kBrushDepth = 0.5;

    niObjectSelector();
    ~niObjectSelector() override;

    // Makes a selector for the frame's view: the view owns it and the frame hears its changes.
    static niObjectSelector& install(niRenderWindowFrame& frame);

    void setRenderWindow(niRenderWindow* renderWindow) { window = renderWindow; }
    niRenderWindow* getRenderWindow() const { return window; }

    // iObjectSelector
    void setListener(niObjectSelectorlListener* value) override { listener = value; }
    niObjectSelectorlListener* getListener() const { return listener; }
    int getSelectionType() const override { return selectionType; }
    void setSelectionType(int type) override;
    bool isVisibleOnly() const override { return visibleOnly; }
    void setVisibleOnly(bool value) override { visibleOnly = value; }
    RendererList getSelectedRenderers() const override;
    void clearAll() override;
    bool pointUnderCursor(int x, int y, niTypes::niPoint3<float>& point) override;
    void drawFeedback() override;

    int getMethod() const { return method; }
    // Selects with the rectangle or the paint brush (Method); the brush shows how it is used in
    // the toolbar's hint while it is chosen.
    void setMethod(int value);
    float getBrushRadius() const { return brushRadius; }
    bool isPainting() const { return painting; }
    int getOverlayElementId() const { return overlay.getElementId(); }

    // Picks the elements of the current type inside the window rectangle (corners in any order)
    // with mode (niElementSelection::Mode) and reports the change; a rectangle of no width or
    // height clears every selection. Needs the view's GL context current.
    void selectInRect(const wxRect& rect, int mode);
    // Picks the elements of type inside rect of every renderer, under a pick matrix and, when
    // visible only, against the depth of the renderers drawn under it; fills hit with the renderers
    // that answered with a selection. Returns the sum of their counts.
    int pickInRect(int type, const wxRect& rect, const RendererList& renderers, int mode, RendererList& hit);
    // The renderer of the nearest surface under the window point and the point's window depth.
    std::shared_ptr<iRenderer> nearestUnder(int x, int y, float& depth);
    // Tells the listener of the change to renderers, then, when the renderers holding a
    // selection differ from the last ones, of those; redraws.
    void reportChange(const RendererList& renderers);

    // niEventListener
    void onLeftDown(wxMouseEvent& event, niRenderWindow& view) override;
    void onLeftUp(wxMouseEvent& event, niRenderWindow& view) override;
    void onLeftDClick(wxMouseEvent& event, niRenderWindow& view) override;
    void onMotion(wxMouseEvent& event, niRenderWindow& view) override;
    void onCaptureLost(niRenderWindow& view) override;
    bool OnCommand(const std::string& command, niCommandResults* results) override;
    void getCommandList(std::vector<niCommandDescription>& list) const override;

    // iMenu
    bool appendItems(wxMenu& menu, iIDTranslator& translator) override;
    void onMenuCommand(int localId, niRenderWindow& view) override;

    // iRenderer: draws nothing itself.
    void render(RenderContext&) override {}

    // niToolbarGLEvent: the paint overlay element.
    void onMotion(const TBEventInfo& info, int x, int y) override;
    void onImageDraw(const TBEventInfo& info, niTypes::niImage<unsigned char>& image,
                     unsigned char* pixels) override;

  private:
    void rectDown(wxMouseEvent& event, niRenderWindow& view);
    void rectMotion(wxMouseEvent& event, niRenderWindow& view);
    void rectUp(wxMouseEvent& event, niRenderWindow& view);
    void paintMouse(wxMouseEvent& event, niRenderWindow& view);
    void beginOverlay(niRenderWindow& view);
    niTypes::niImage<unsigned char> paintMask() const;
    void commitPaint();
    bool grabSceneDepth(VisibilityFilter& filter, const RendererList& renderers);
    void clearSelections(const RendererList& renderers);
    void drawRectFeedback() const;
    void drawBrushFeedback() const;
    void redrawOverlay();

    int selectionType = TYPE_OBJECT;
    int method = METHOD_RECT;
    bool visibleOnly = true;
    wxPoint dragStart{-1, -1};
    wxPoint dragEnd{-1, -1};
    bool rectShown = false;
    niObjectSelectorlListener* listener = nullptr;
    niRenderWindow* window = nullptr;
    float brushRadius = kBrushRadius;
    std::array<unsigned char, 4> paintColour{{100, 0, 0, 100}};
    niStrokeOverlay overlay;
    bool painting = false;
    wxPoint cursor{-1, -1};
    RendererList lastSelected;
    // The picture the depth of the scene is drawn into for picking.
    std::unique_ptr<niFrameBufferObject> pickBuffer;
};

} // namespace niControls
