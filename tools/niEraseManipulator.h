#pragma once

#include "toolbar/niToolbarGLEvent.h"
#include "tools/PointOctree.h"
#include "tools/niSphereObject.h"
#include "tools/niStrokeOverlay.h"
#include "view/iManipulator.h"
#include "view/iMenu.h"

#include <wx/gdicmn.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace niControls {

class niPolySurfRenderer;
class niRenderWindow;
class niToolbarGL;

// The eraser of the 3D view. While it is active the user holds Ctrl and drags with the left
// button, either painting a circle stroke on the screen (whatever lies under the stroke is erased
// when the button comes up) or moving a sphere over the surface (whatever it touches is erased at
// once). Erased triangles and vertices are only hidden through their renderer's visibility masks
// during the run; finish with revert removes nothing, finish without it rewrites each surface once
// without them. The circle or sphere is chosen in a drop-down group of the GL toolbar shown
// while the eraser runs, in the view's context menu or by command.
class niEraseManipulator : public iManipulator, public niToolbarGLEvent, public iMenu
{
  public:
    using RendererList = std::vector<std::shared_ptr<iRenderer>>;

    enum Mode
    {
        MODE_CIRCLE = 1,
        MODE_SPHERE = 2
    };

    // The circle's radius in pixels; the sphere's before a run, in model units.
    static constexpr float kDefaultRadius = 20.0f;
    // A run starts with a sphere radius of this share of the smaller view side at the surfaces'
    // centre: 20 units on a scan 200 mm across stored in millimetres and framed by the camera
    // fit, and as large on screen whatever unit the surfaces are stored in.
    static constexpr float kStartSphereShare = 0.1f;
    static constexpr float kGrowFactor = 1.1f;
    static constexpr float kShrinkFactor = 0.9f;
    // The smallest radius on screen, in pixels, in both modes.
    static constexpr float kMinCircleRadius = 3.0f;
    static constexpr int kSphereSubdivisions = 30;

    // Local ids of the context menu items.
    enum MenuItem
    {
        MENU_CIRCLE = 0,
        MENU_SPHERE = 1
    };

    explicit niEraseManipulator(niRenderWindow& window);
    ~niEraseManipulator() override;

    // Makes the eraser of a view: it joins the view's tools and context menu and, with a
    // toolbar, puts its mode group below the element eraserButtonId (the view's Eraser button).
    static niEraseManipulator& install(niRenderWindow& view, niToolbarGL* toolbar, int eraserButtonId);
    // Where the mode group goes without an element to hang below: in the top-right corner,
    // its left side this far from the right edge, below the row of the view's buttons.
    static constexpr int kModeGroupLeft = 40;
    static constexpr int kModeGroupTop = 45;

    // Adds the mode group (head, circle, sphere) to toolbar below the element besideId (or, for
    // 0, in the top-right corner), hidden until a run begins.
    void attachModeButtons(niToolbarGL& toolbar, int besideId);
    // The ids of the mode group's head, circle and sphere buttons; -1 before attachModeButtons.
    const std::array<int, 3>& getModeButtonIds() const { return modeButtons; }

    // The view's selector, paused while the eraser runs, and whether it picks only what is
    // visible ("Select Through" released), which decides whether a stroke erases through the
    // surfaces. Without a selector strokes erase only what is visible.
    void setSelector(niEventListener* selector, std::function<bool()> visibleOnly);

    int getMode() const { return mode; }
    // Circle or sphere; builds the octrees the sphere needs when a run lacks them.
    void setMode(int mode);
    float getCircleRadius() const { return circleRadius; }
    float getSphereRadius() const { return sphereRadius; }
    // Multiply the radius of the current mode by 1.1 or 0.9, within 3 pixels (circle) or 1 unit
    // (sphere) and half the smaller side of the viewport.
    void grow();
    void shrink();

    const wxPoint& getCursor() const { return cursor; }
    bool isCentreValid() const { return centreValid; }
    const niTypes::niPoint3<float>& getCentre() const { return centre; }
    bool isPainting() const { return painting; }
    const niStrokeOverlay& getOverlay() const { return overlay; }
    const RendererList& getTargets() const { return targets; }
    std::size_t getOctreeCount() const { return octrees.size(); }

    // Hides what the finished stroke covers and takes the stroke off the screen. Needs the GL
    // context current and the scene buffer bound.
    void commitStroke();
    // Hides every vertex within the sphere radius of the world point, with its triangles; false
    // when nothing new was found. Needs the octrees of sphere mode.
    bool eraseInSphere(const niTypes::niPoint3<float>& worldCentre);

    // iManipulator
    bool begin(const RendererList& selected, RenderContext& context) override;
    void finish(bool revert, RenderContext& context) override;
    bool canBegin() const override;
    int getId() const override { return ID_ERASE; }
    bool hasTargets() const override { return !targets.empty(); }
    void render(RenderContext& context) override;

    // niEventListener
    void onLeftDown(wxMouseEvent& event, niRenderWindow& view) override;
    void onLeftUp(wxMouseEvent& event, niRenderWindow& view) override;
    void onMotion(wxMouseEvent& event, niRenderWindow& view) override;
    void onWheel(wxMouseEvent& event, niRenderWindow& view) override;
    void onKeyDown(wxKeyEvent& event, niRenderWindow& view) override;
    void onKeyUp(wxKeyEvent& event, niRenderWindow& view) override;
    bool OnCommand(const std::string& command, niCommandResults* results) override;
    void getCommandList(std::vector<niCommandDescription>& list) const override;

    // iMenu: the mode, while the eraser is active.
    bool appendItems(wxMenu& menu, iIDTranslator& translator) override;
    void onMenuCommand(int localId, niRenderWindow& view) override;

    // niToolbarGLEvent: the stroke picture and the mode group.
    void onPress(const TBEventInfo& info, int x, int y) override;
    void onMotion(const TBEventInfo& info, int x, int y) override;
    void onImageDraw(const TBEventInfo& info, niTypes::niImage<unsigned char>& image,
                     unsigned char* pixels) override;

  private:
    void mouse(wxMouseEvent& event);
    void sphereMouse(wxMouseEvent& event, const wxPoint& point);
    void circleMouse(wxMouseEvent& event, const wxPoint& point);
    bool startStroke();
    void resize(float factor);
    bool lookUpCentre(const wxPoint& point);
    void prepareSphere();
    // Sizes the sphere for the run from the view at the targets' centre.
    void sizeSphere();
    void prepareCircleMasks();
    void eraseSelections();
    void commit();
    void endRun();
    void showHint(const std::wstring& text);
    void drawSphere();
    void drawCircle() const;
    void showModeButtons(bool shown);

    niRenderWindow& window;
    int mode = MODE_CIRCLE;
    float circleRadius = kDefaultRadius;
    float sphereRadius = kDefaultRadius;
    // The surfaces' centre, where the sphere is sized while it has no centre of its own.
    niTypes::niPoint3<float> anchor{0.0f, 0.0f, 0.0f};
    wxPoint cursor{-1, -1};
    niTypes::niPoint3<float> centre{-1.0f, -1.0f, -1.0f};
    bool centreValid = false;
    RendererList targets;
    std::vector<PointOctree> octrees;
    niSphereObject sphere;
    niStrokeOverlay overlay;
    bool painting = false;
    niEventListener* selector = nullptr;
    std::function<bool()> selectorVisibleOnly;
    bool savedSelectorState = false;
    bool selectorPaused = false;
    niToolbarGL* modeToolbar = nullptr;
    std::array<int, 3> modeButtons{{-1, -1, -1}};
};

} // namespace niControls
