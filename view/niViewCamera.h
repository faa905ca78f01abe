#pragma once

#include "geometry/niMatrix4.h"
#include "geometry/niPoint3.h"
#include "view/iMenu.h"
#include "view/iRenderer.h"
#include "view/niEventListener.h"

#include <wx/gdicmn.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace niControls {

// The view's camera: projection and model-view matrices, changed by mouse drags (rotate, pan,
// zoom, dolly), the wheel and the camera commands; fits the view to the scene, sets up the
// stereo eyes, offers the "Camera" context submenu and draws the rotation centre.
class niViewCamera : public niEventListener, public iRenderer, public iMenu
{
  public:
    enum Projection
    {
        ORTHOGRAPHIC = 0,
        PERSPECTIVE = 1
    };
    using Observer = std::function<void(const niViewCamera&)>;

    explicit niViewCamera(niRenderWindow& window);

    // Sets the GL viewport and rebuilds the stored projection for the new size.
    void setViewport(int width, int height);
    // Stores the kind; with rebuild, rebuilds the projection for the window's client size.
    void setProjection(int kind, bool rebuild);
    int getProjection() const { return projection; }
    // Loads the model-view from a look-at; with remember, also keeps the values for "Camera: Home".
    void lookAt(const niTypes::niPoint3<float>& eye, const niTypes::niPoint3<float>& target,
                const niTypes::niPoint3<float>& up, bool remember);
    // Loads the matrices of an eye (0 left, 1 right) into GL; false for an eye the view lacks.
    bool applyEye(int eye);
    int getNumberOfEyes() const;
    // The stereo projection of an eye: its own asymmetric perspective frustum.
    niTypes::niMatrix4d getEyeProjection(int eye) const;
    // The camera's z axis in world coordinates.
    niTypes::niPoint3<float> getViewingAxis() const;
    // Brings the renderers into view and sets the clipping distances to their size; false when
    // nothing could be fitted.
    bool fit(const std::vector<std::shared_ptr<iRenderer>>& renderers);

    const niTypes::niMatrix4d& getProjectionMatrix() const { return projectionMatrix; }
    const niTypes::niMatrix4d& getModelViewMatrix() const { return modelViewMatrix; }
    void setProjectionMatrix(const niTypes::niMatrix4d& matrix);
    void setModelViewMatrix(const niTypes::niMatrix4d& matrix);
    std::array<int, 4> getViewport() const { return viewport; }

    // Observers hear of every change of either matrix.
    void addObserver(Observer observer);

    void onLeftDown(wxMouseEvent& event, niRenderWindow& window) override;
    void onLeftUp(wxMouseEvent& event, niRenderWindow& window) override;
    void onRightDown(wxMouseEvent& event, niRenderWindow& window) override;
    void onRightUp(wxMouseEvent& event, niRenderWindow& window) override;
    void onMiddleDown(wxMouseEvent& event, niRenderWindow& window) override;
    void onMiddleUp(wxMouseEvent& event, niRenderWindow& window) override;
    void onMotion(wxMouseEvent& event, niRenderWindow& window) override;
    void onWheel(wxMouseEvent& event, niRenderWindow& window) override;
    void onCaptureLost(niRenderWindow& window) override;

    bool OnCommand(const std::string& command, niCommandResults* results) override;
    void getCommandList(std::vector<niCommandDescription>& list) const override;

    // Draws the rotation centre as a small red sphere when the picked point is valid.
    void render(RenderContext& context) override;

    bool appendItems(wxMenu& menu, iIDTranslator& translator) override;
    void onMenuCommand(int localId, niRenderWindow& window) override;

  private:
    void onButton(wxMouseEvent& event, niRenderWindow& window, bool& held, bool down);
    void rotate(int dx, int dy);
    void pan(int x, int y);
    void zoom(double factor);
    void dolly(double distance);
    void notify();
    // Changes the projection kind so that the surfaces at the rotation centre keep their size.
    void switchProjection(int kind);
    // Half the height of the world the view shows at the rotation centre.
    double visibleHalfHeight() const;
    // Clipping distances that hold the scene, however it is turned about its centre.
    void clipTo(const std::vector<std::shared_ptr<iRenderer>>& renderers);
    void rebuildProjection();

    niRenderWindow& window;
    int projection = PERSPECTIVE;
    double fieldOfView = 45.0;
    double zNear = 10.0;
    double zFar = 10000.0;
    double aspect = 1.0;
    double eyeSeparation = 10.0;
    double orthoNear = -10000.0;
    double orthoFar = 10000.0;
    niTypes::niMatrix4d projectionMatrix;
    niTypes::niMatrix4d modelViewMatrix;
    std::array<int, 4> viewport{0, 0, 0, 0};
    niTypes::niPoint3<float> homeEye;
    niTypes::niPoint3<float> homeTarget;
    niTypes::niPoint3<float> homeUp;
    wxPoint previous{-1, -1};
    bool leftHeld = false;
    bool rightHeld = false;
    bool middleHeld = false;
    std::vector<Observer> observers;
};

} // namespace niControls
