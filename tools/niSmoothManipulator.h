#pragma once

#include "geometry/niPoint3.h"
#include "tools/PointOctree.h"
#include "tools/niSphereObject.h"
#include "view/iManipulator.h"

#include <wx/gdicmn.h>

#include <memory>
#include <vector>

namespace niControls {

class niPolySurfRenderer;
class niRenderWindow;

// The smoothing brush of the 3D view. It works on the one visible surface: while Ctrl is held a
// translucent sphere follows the surface point under the cursor and the vertices inside it are
// marked; with the left button held too, every mouse event moves those vertices one step towards
// the mean of their neighbours. The wheel and the bracket keys resize the brush. The run keeps
// the vertex positions it started from, so that cancelling it puts them back.
class niSmoothManipulator : public iManipulator
{
  public:
    // The radius before a run, in model units.
    static constexpr float kDefaultRadius = 50.0f;
    // A run starts with a radius of this share of the smaller view side at the surface's centre:
    // 50 units on a scan 200 mm across stored in millimetres and framed by the camera fit, and as
    // large on screen whatever unit the surface is stored in.
    static constexpr float kStartViewShare = 0.25f;
    static constexpr float kGrowFactor = 1.1f;
    static constexpr float kShrinkFactor = 0.9f;

    explicit niSmoothManipulator(niRenderWindow& window);

    // Takes the one visible surface: copies its vertices, builds its neighbourhood data and the
    // octree over its vertices, and switches the selector off for the run. False, taking
    // nothing, unless exactly one surface is visible. The selected renderers are not used.
    bool begin(const std::vector<std::shared_ptr<iRenderer>>& selected, RenderContext& context) override;
    // With revert, puts the vertices back where the run found them (unless their count changed)
    // with all vertex normals anew; either way drops the surface and restores the selector.
    void finish(bool revert, RenderContext& context) override;
    // Exactly one surface is visible.
    bool canBegin() const override;
    int getId() const override { return ID_SMOOTH; }
    bool hasTargets() const override { return !targets.empty(); }

    // Draws the marked vertices and the sphere at the brush centre.
    void render(RenderContext& context) override;

    // "Manipulator: Smooth" switches the tool on; no command is reported handled.
    bool OnCommand(const std::string& command, niCommandResults* results) override;
    void getCommandList(std::vector<niCommandDescription>& list) const override;

    void onLeftDown(wxMouseEvent& event, niRenderWindow& window) override;
    void onLeftUp(wxMouseEvent& event, niRenderWindow& window) override;
    void onMotion(wxMouseEvent& event, niRenderWindow& window) override;
    void onWheel(wxMouseEvent& event, niRenderWindow& window) override;
    void onKeyDown(wxKeyEvent& event, niRenderWindow& window) override;

    // The selector whose enabled flag the tool clears for its run and restores afterwards.
    void setSelector(niEventListener* value) { selector = value; }

    float getRadius() const { return radius; }
    // Sets the brush radius (world units); an octree whose cell size has drifted more than a
    // factor 2 from the former radius is rebuilt for the new one.
    void setRadius(float value);
    // Applies the brush at window point (x, y): with control held, marks the vertices inside the
    // sphere around the surface point there and, with left held too, smooths them once. True
    // when control was held.
    bool applyBrush(int x, int y, bool control, bool left);

    bool isCentreValid() const { return centreValid; }
    const niTypes::niPoint3<float>& getCentre() const { return centre; }
    const wxPoint& getCursor() const { return cursor; }
    // The vertices inside the sphere at the last brush event, per target.
    const std::vector<std::vector<int>>& getBrushVertices() const { return brushVertices; }
    const std::vector<std::shared_ptr<niPolySurfRenderer>>& getTargets() const { return targets; }
    const niSphereObject& getSphere() const { return sphere; }

  private:
    bool brushTarget(std::size_t index, const niTypes::niPoint3<float>& world, bool left);
    // Multiplies the radius by factor within the bounds (on screen, above a few pixels and at most
    // half the smaller viewport side, at the brush centre or else the surface's centre) and
    // redraws; false when there is no viewport.
    bool resizeBy(float factor);
    void drawTarget(std::size_t index, RenderContext& context);
    void showHint(const std::wstring& text);
    void dropTargets();
    // Keeps the normals of the listed vertices that the run has not touched before.
    void keepStartNormals(std::size_t index, const std::vector<int>& listed);
    // Puts the run's moved vertices into the view's edit history.
    void recordStep(std::size_t index);

    niRenderWindow& window;
    niEventListener* selector = nullptr;
    bool selectorWasEnabled = false;
    float radius = kDefaultRadius;
    // The surface's centre, where the brush is sized while it has no centre of its own.
    niTypes::niPoint3<float> anchor;
    niTypes::niPoint3<float> centre;
    bool centreValid = false;
    wxPoint cursor{-1, -1};
    std::vector<std::shared_ptr<niPolySurfRenderer>> targets;
    std::vector<std::vector<niTypes::niPoint3<float>>> startVertices;
    // Per target, one byte per vertex the brush has touched, the touched vertices in order and
    // their normals from before the run (when the surface has vertex normals).
    std::vector<std::vector<unsigned char>> touched;
    std::vector<std::vector<int>> touchedPlaces;
    std::vector<std::vector<niTypes::niPoint3<float>>> startNormals;
    std::vector<PointOctree> octrees;
    std::vector<std::vector<int>> brushVertices;
    niSphereObject sphere;
};

} // namespace niControls
