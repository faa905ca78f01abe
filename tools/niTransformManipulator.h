#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"
#include "tools/niTransformGizmo.h"
#include "view/iManipulator.h"
#include "view/iMenu.h"

#include <wx/gdicmn.h>

#include <memory>
#include <string>
#include <vector>

namespace niControls {

class niRenderWindow;

// Moves, rotates and uniformly scales the visible surfaces with a gizmo at the rotation centre,
// with the keyboard and with typed values. It changes only the surfaces' transforms. Each drag or
// typed value is one step, whose start transforms are kept: finish with revert, or Escape while
// typing, puts them back.
class niTransformManipulator : public iManipulator, public iMenu
{
  public:
    static constexpr int kGizmoSize = 50;
    static constexpr float kMinScale = 0.0001f;
    // Pixels a press may be away from a part of the gizmo and still hit it.
    static constexpr int kPickSize = 10;
    // Change of the scale factor per pixel of movement along a scale handle.
    static constexpr float kScalePerPixel = 0.01f;

    explicit niTransformManipulator(niRenderWindow& view);

    bool begin(const std::vector<std::shared_ptr<iRenderer>>& selected, RenderContext& context) override;
    void finish(bool revert, RenderContext& context) override;
    bool canBegin() const override;
    int getId() const override { return ID_TRANSFORM; }
    bool hasTargets() const override { return !targets.empty(); }

    void render(RenderContext& context) override;

    void onLeftDown(wxMouseEvent& event, niRenderWindow& view) override;
    void onLeftUp(wxMouseEvent& event, niRenderWindow& view) override;
    void onMotion(wxMouseEvent& event, niRenderWindow& view) override;
    void onCaptureLost(niRenderWindow& view) override;
    void onKeyDown(wxKeyEvent& event, niRenderWindow& view) override;

    // "Manipulator: Transform" switches the tool on; it reports every command as not handled.
    bool OnCommand(const std::string& command, niCommandResults* results) override;
    void getCommandList(std::vector<niCommandDescription>& list) const override;
    bool appendItems(wxMenu& menu, iIDTranslator& translator) override;
    void onMenuCommand(int localId, niRenderWindow& window) override;

    int getMode() const { return mode; }
    void setMode(int value);
    int getHoveredHandle() const { return hovered; }
    bool isLocked() const { return locked; }
    const std::wstring& getTypedText() const { return typed; }
    // Where the gizmo sits: the view's rotation centre, or the tool's own centre.
    niTypes::niPoint3<float> getCentre() const;

    // Pixels per model unit at p in the view.
    double pixelScale(const niTypes::niPoint3<float>& p) const;
    // The gizmo part at window point (x, y), the centre winning over everything else; 0 for none.
    int hitTest(int x, int y);
    // Where (x, y) lies in the world at the window depth of p.
    niTypes::niPoint3<float> windowToWorld(int x, int y, const niTypes::niPoint3<float>& p) const;
    // Window position of a world point, y growing downwards as in mouse events.
    wxPoint worldToWindow(const niTypes::niPoint3<float>& p) const;

  private:
    GizmoState gizmoState() const;
    void setCentre(const niTypes::niPoint3<float>& centre);
    // Takes the targets' transforms and the centre as the start of a step, with no move yet.
    void recordStart();
    void startStep();
    void endStep();
    // Gives every target its step start transform with step applied after it.
    void applyStep(const niTypes::niMatrix4d& step);
    void applyTranslation();
    void applyRotation(const niTypes::niPoint3<float>& axis, float radians);
    void applyScale();
    void revertStep();
    // Puts the run's change of the transforms into the view's edit history.
    void recordStep();
    void drag(const wxPoint& from, const wxPoint& to);
    void dragRing(const wxPoint& to);
    void dragTrackball(const wxPoint& to);
    void dragScale(const wxPoint& from, const wxPoint& to);
    niTypes::niPoint3<float> nearestRingPoint(int ringHandle, const wxPoint& at) const;
    niTypes::niPoint3<float> trackballPoint(const wxPoint& at) const;

    void lockAxis(int axis);
    bool editTyped(int key);
    void applyTyped();
    void endTyped();

    void updateStatus();
    std::wstring statusFor() const;
    // Shows the changed transform: the whole scene, or only the composed picture when asked.
    void redrawScene();
    void redrawGizmo();

    niRenderWindow& view;
    int mode = MODE_NONE;
    int handle = HANDLE_NONE;
    int hovered = HANDLE_NONE;
    wxPoint lastPointer{-1, -1};
    bool useRotationCentre = true;
    niTypes::niPoint3<float> ownCentre{0.0f, 0.0f, 0.0f};
    bool fullRedraw = true;
    bool captured = false;
    std::vector<std::shared_ptr<iRenderer>> targets;
    std::vector<niTypes::niMatrix4d> startTransforms;
    niTypes::niPoint3<float> startCentre{0.0f, 0.0f, 0.0f};
    niTypes::niPoint3<float> translation{0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    float angle = 0.0f;
    // The rotation of a trackball drag so far.
    niTypes::niMatrix4d trackballRotation;
    // Ring points of a ring drag, or sphere points of a trackball drag.
    bool hasDragPoints = false;
    niTypes::niPoint3<float> dragStart{0.0f, 0.0f, 0.0f};
    niTypes::niPoint3<float> dragCurrent{0.0f, 0.0f, 0.0f};
    bool locked = false;
    int lockedHandle = HANDLE_NONE;
    std::wstring typed;
    bool typing = false;
    bool stepPending = false;
    std::wstring status;
};

} // namespace niControls
