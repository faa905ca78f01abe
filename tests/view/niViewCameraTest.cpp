/*
 * Tests the view camera as a mouse-driven listener, a command handler and the source of GL
 * matrices. SetUp gives the camera the test window's viewport and puts the eye at z 1500, looking
 * at the origin with y up. Most tests then drive it through the window's dispatch with synthetic
 * mouse events and compare matrices, or projected window positions, before and after. The
 * projection is checked against GLU and GL state, stereo eyes against projected points, fitting
 * against the projected corners of boxes and bottles, and the rotation-centre marker against
 * pixels read back from a frame buffer.
 */
#include "GLTestWindow.h"
#include "TestRenderers.h"
#include "view/glMatrices.h"
#include "view/niCommandResults.h"
#include "view/niFrameBufferObject.h"

#include <wx/event.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

using niControls::niViewCamera;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

class ViewCameraTest : public GLViewTest
{
  protected:
    void SetUp() override
    {
        GLViewTest::SetUp();
        camera().setViewport(kWidth, kHeight);
        camera().lookAt({0, 0, 1500}, {0, 0, 0}, {0, 1, 0}, true);
    }

    niViewCamera& camera() { return view().getCamera(); }

    // Builds an event of the given type at a window position with an optional wheel rotation, and
    // dispatches it through the given handler, so the camera sees it as it would from the window.
    void mouse(wxEventType type, niControls::niRenderWindow::MouseHandler handler, int x, int y,
               int wheel = 0)
    {
        wxMouseEvent event(type);
        event.SetPosition({x, y});
        event.m_wheelRotation = wheel;
        view().dispatchMouse(handler, event);
    }

    void leftDown(int x, int y) { mouse(wxEVT_LEFT_DOWN, &niControls::niMouseListener::onLeftDown, x, y); }
    void leftUp(int x, int y) { mouse(wxEVT_LEFT_UP, &niControls::niMouseListener::onLeftUp, x, y); }
    void rightDown(int x, int y) { mouse(wxEVT_RIGHT_DOWN, &niControls::niMouseListener::onRightDown, x, y); }
    void rightUp(int x, int y) { mouse(wxEVT_RIGHT_UP, &niControls::niMouseListener::onRightUp, x, y); }
    void middleDown(int x, int y)
    {
        mouse(wxEVT_MIDDLE_DOWN, &niControls::niMouseListener::onMiddleDown, x, y);
    }
    void middleUp(int x, int y) { mouse(wxEVT_MIDDLE_UP, &niControls::niMouseListener::onMiddleUp, x, y); }
    void move(int x, int y) { mouse(wxEVT_MOTION, &niControls::niMouseListener::onMotion, x, y); }
    void wheel(int rotation)
    {
        // The position is fixed at (10, 10): only the rotation matters for the wheel.
        mouse(wxEVT_MOUSEWHEEL, &niControls::niMouseListener::onWheel, 10, 10, rotation);
    }

    // The projected point's x and y are in window pixels with y counting upwards, and it also
    // carries a depth.
    niControls::WindowPoint onScreen(const niPoint3<float>& p)
    {
        return niControls::projectToWindow({p.x, p.y, p.z}, camera().getModelViewMatrix(),
                                           camera().getProjectionMatrix(), camera().getViewport());
    }

    void setUpOrthographic()
    {
        // The viewport is set again after the switch, in the same order the fit tests use.
        camera().setProjection(niViewCamera::ORTHOGRAPHIC, false);
        camera().setViewport(kWidth, kHeight);
    }
};

// GL keeps its matrices in single precision: compare relative to the element's size.
void expectNear(const niMatrix4d& actual, const niMatrix4d& expected)
{
    // The tolerance is 1e-6 times the element's size, but never less than 1e-6: an element of 2000
    // may be off by 0.002, one of 0.5 by 1e-6.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6 * std::max(1.0, std::fabs(expected[i]))) << "element " << i;
}

double angleBetween(const niPoint3<float>& a, const niPoint3<float>& b)
{
    // The clamp keeps a cosine that rounding puts just past 1 or -1 from making acos return NaN.
    return std::acos(
        std::clamp(double(niTypes::dot(a, b)) / (niTypes::length(a) * niTypes::length(b)), -1.0, 1.0));
}

} // namespace

TEST_F(ViewCameraTest, SetViewportBuildsThePerspectiveOfGLU)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The expected matrix: a 45 degree vertical field of view, the window's aspect ratio, and near
    // and far planes at 10 and 10000.
    gluPerspective(45.0, double(kWidth) / kHeight, 10.0, 10000.0);
    GLdouble expected[16];
    glGetDoublev(GL_PROJECTION_MATRIX, expected);
    // GL hands its matrix back as a flat array, which fromGLLayout turns into the camera's matrix
    // type before the comparison.
    expectNear(camera().getProjectionMatrix(), niControls::fromGLLayout(expected));
}

TEST_F(ViewCameraTest, ApplyEyeLoadsTheStoredMatricesAndOnlyEyeZeroExistsInMono)
{
    EXPECT_EQ(camera().getNumberOfEyes(), 1);
    // In mono only eye 0 exists, so applyEye(1) fails; eye 0 loads both stored matrices into GL.
    EXPECT_FALSE(camera().applyEye(1));
    ASSERT_TRUE(camera().applyEye(0));
    GLdouble modelView[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    expectNear(niControls::fromGLLayout(modelView), camera().getModelViewMatrix());
    expectNear(niControls::fromGLLayout(projection), camera().getProjectionMatrix());
}

TEST_F(ViewCameraTest, ALeftDragOfOneHundredPixelsRotatesByPointThreeRadiansAboutThePickedPoint)
{
    const niPoint3<float> centre(50, -20, 30);
    view().getRenderContext().pickedPoint = centre;
    const niMatrix4d before = camera().getModelViewMatrix();
    const niPoint3<float> side = centre + niPoint3<float>(100, 0, 0);
    // The side point's offset from the centre in eye space before the drag; comparing it with the
    // offset after gives the turn.
    const niPoint3<float> sideBefore = before.transform(side) - before.transform(centre);

    leftDown(100, 100);
    // A 100 pixel horizontal drag is expected to turn by 0.3 radians, 0.003 per pixel; the
    // vertical test's 50 pixels giving 0.15 fit the same rate.
    move(200, 100);

    const niMatrix4d after = camera().getModelViewMatrix();
    const niPoint3<float> centreMoved = after.transform(centre) - before.transform(centre);
    // The picked point keeps its place in eye space, so the turn is about it rather than about the
    // origin.
    EXPECT_LT(niTypes::length(centreMoved), 1e-3);
    const niPoint3<float> sideAfter = after.transform(side) - after.transform(centre);
    EXPECT_NEAR(angleBetween(sideBefore, sideAfter), 0.3, 1e-5);
    // Turning about the camera's own y axis keeps the height on screen.
    EXPECT_NEAR(sideAfter.y, sideBefore.y, 1e-3);
    // interacting stays 1 while a button is held.
    EXPECT_EQ(view().getRenderContext().interacting, 1);
    leftUp(200, 100);
}

TEST_F(ViewCameraTest, AVerticalDragRotatesAboutTheCameraXAxis)
{
    const niPoint3<float> up(0, 100, 0);
    leftDown(100, 100);
    move(100, 150);
    const niPoint3<float> moved =
        camera().getModelViewMatrix().transform(up) - camera().getModelViewMatrix().transform({0, 0, 0});
    // Moving down 50 pixels turns the up vector by 0.15 radians about the camera's x axis, so its
    // x part stays 0.
    EXPECT_NEAR(angleBetween(niPoint3<float>(0, 100, 0), moved), 0.15, 1e-5);
    EXPECT_NEAR(moved.x, 0, 1e-3);
    leftUp(100, 150);
}

TEST_F(ViewCameraTest, ButtonsTakeTheCaptureAndReleasingAllEndsTheInteraction)
{
    middleDown(10, 10);
    // Any button press takes the capture for the camera.
    EXPECT_EQ(view().getCapturedListener(), &camera());
    leftDown(10, 10);
    const auto before = onScreen({0, 0, 0});
    move(40, 30);
    EXPECT_EQ(view().getRenderContext().interacting, 1);
    const auto after = onScreen({0, 0, 0});
    // Still panning: the picked point follows the pointer (window y grows downwards).
    EXPECT_NEAR(after.x - before.x, 30, 1e-3);
    EXPECT_NEAR(after.y - before.y, -20, 1e-3);

    middleUp(40, 30);
    // Releasing one of two held buttons keeps the capture; only releasing the last one gives it up
    // and ends the interaction.
    EXPECT_EQ(view().getCapturedListener(), &camera());
    leftUp(40, 30);
    EXPECT_EQ(view().getCapturedListener(), nullptr);
    EXPECT_EQ(view().getRenderContext().interacting, 0);
}

TEST_F(ViewCameraTest, LeftAndRightTogetherPan)
{
    view().getRenderContext().pickedPoint = {100, 50, -200};
    const auto before = onScreen({100, 50, -200});
    leftDown(10, 10);
    rightDown(10, 10);
    // The pointer moves by (-10, 15), so the point moves by (-10, -15) on screen; its depth stays
    // the same, since a pan stays in the screen plane.
    move(0, 25);
    const auto after = onScreen({100, 50, -200});
    EXPECT_NEAR(after.x - before.x, -10, 1e-3);
    EXPECT_NEAR(after.y - before.y, -15, 1e-3);
    EXPECT_NEAR(after.depth, before.depth, 1e-9);
}

TEST_F(ViewCameraTest, ARightDragZoomsAnOrthographicViewByTheLargerComponent)
{
    setUpOrthographic();
    const struct
    {
        int x, y;
        double factor;
    } drags[] = {{110, 150, 1.15}, {110, 50, 0.85}, {160, 90, 1.18}, {40, 100, 0.82}, {130, 130, 1.09}};
    for (const auto& drag : drags) {
        const niMatrix4d before = camera().getProjectionMatrix();
        rightDown(100, 100);
        move(drag.x, drag.y);
        rightUp(drag.x, drag.y);
        const niMatrix4d after = camera().getProjectionMatrix();
        EXPECT_NEAR(after[0] / before[0], drag.factor, 1e-12) << drag.x << "," << drag.y;
        EXPECT_NEAR(after[5] / before[5], drag.factor, 1e-12);
        // Only the x and y scale change: the depth row and the model-view matrix stay as they
        // were.
        EXPECT_EQ(after[10], before[10]);
        EXPECT_EQ(camera().getModelViewMatrix(),
                  niControls::lookAtMatrix({0, 0, 1500}, {0, 0, 0}, {0, 1, 0}));
    }
}

TEST_F(ViewCameraTest, ARightDragDolliesAPerspectiveView)
{
    rightDown(100, 100);
    // Each motion dollies by the larger component of its step since the previous event: (-10, 40)
    // brings the origin 40 nearer, to -1460, and the next step of (110, 0) brings it 110 nearer,
    // to -1350.
    move(90, 140);
    EXPECT_NEAR(camera().getModelViewMatrix().transform({0, 0, 0}).z, -1460, 1e-3);
    move(200, 140);
    EXPECT_NEAR(camera().getModelViewMatrix().transform({0, 0, 0}).z, -1350, 1e-3);
    rightUp(200, 140);
}

TEST_F(ViewCameraTest, TheWheelDolliesInPerspectiveAndZoomsInOrthographic)
{
    wheel(120);
    // One notch of 120 moves the eye 72 nearer; -240 moves it 144 back, from -1428 to -1572.
    EXPECT_NEAR(camera().getModelViewMatrix().transform({0, 0, 0}).z, -1500 + 72, 1e-3);
    wheel(-240);
    EXPECT_NEAR(camera().getModelViewMatrix().transform({0, 0, 0}).z, -1500 - 72, 1e-3);

    setUpOrthographic();
    const double scale = camera().getProjectionMatrix()[0];
    wheel(120);
    // In orthographic a notch scales by 1.036 and a notch back by 0.964, so in and then out leaves
    // 1.036 × 0.964, just below 1.
    EXPECT_NEAR(camera().getProjectionMatrix()[0] / scale, 1.036, 1e-12);
    wheel(-120);
    EXPECT_NEAR(camera().getProjectionMatrix()[0] / scale, 1.036 * 0.964, 1e-12);
}

TEST_F(ViewCameraTest, ADisabledCameraIgnoresButtonsAndMotion)
{
    camera().setEnabled(false);
    const niMatrix4d before = camera().getModelViewMatrix();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition({10, 10});
    // The handlers are called directly, bypassing the dispatch, to show that the camera itself
    // checks whether it is enabled.
    camera().onLeftDown(down, view());
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition({80, 10});
    camera().onMotion(motion, view());
    EXPECT_EQ(camera().getModelViewMatrix(), before);
    EXPECT_EQ(view().getCapturedListener(), nullptr);
    // The motion is not marked as consumed, so a disabled camera passes input on.
    EXPECT_FALSE(motion.GetSkipped());
}

TEST_F(ViewCameraTest, CommandsSwitchProjectionAnswerItAndGoHome)
{
    niControls::niCommandResults results;
    EXPECT_TRUE(camera().OnCommand("Camera: Projection get", &results));
    EXPECT_EQ(results.value, 1);

    EXPECT_TRUE(camera().OnCommand("Camera: Ortho", nullptr));
    // Preset to 5 so that the answer 0 is known to have been written.
    results.value = 5;
    EXPECT_TRUE(camera().OnCommand("Camera: Projection get", &results));
    EXPECT_EQ(results.value, 0);
    // The orthographic volume is as high as the frustum was at the rotation centre, 1500 away.
    const wxSize client = view().getClientSize();
    // Half of the 45 degree field of view at the eye's distance of 1500: 1500 × tan 22.5° is about
    // 621.3.
    const double halfHeight = 1500 * std::tan(22.5 * M_PI / 180);
    EXPECT_NEAR(camera().getProjectionMatrix()[5], 1 / halfHeight, 1e-9);
    // Element 0 times the width equals element 5 times the height, so the orthographic view keeps
    // the window's aspect ratio.
    EXPECT_NEAR(camera().getProjectionMatrix()[0] * client.GetWidth(),
                camera().getProjectionMatrix()[5] * client.GetHeight(), 1e-9);

    EXPECT_TRUE(camera().OnCommand("Camera: Perspective", nullptr));
    EXPECT_EQ(camera().getProjection(), niViewCamera::PERSPECTIVE);
    // Element 15 is 0 in a perspective matrix, which sets it apart from the orthographic one.
    EXPECT_EQ(camera().getProjectionMatrix()[15], 0);

    // The snapshot taken here is the home view; a left drag changes it, and "Camera: Home" must
    // bring it back exactly.
    const niMatrix4d home = camera().getModelViewMatrix();
    leftDown(0, 0);
    move(50, 70);
    leftUp(50, 70);
    ASSERT_NE(camera().getModelViewMatrix(), home);
    EXPECT_TRUE(camera().OnCommand("Camera: Home", nullptr));
    EXPECT_EQ(camera().getModelViewMatrix(), home);
    // A trailing space makes the text no command at all.
    EXPECT_FALSE(camera().OnCommand("Camera: Home ", nullptr));
}

TEST_F(ViewCameraTest, ObserversHearOfEveryMatrixChange)
{
    int changes = 0;
    // The observer is told once per change: one for the wheel, one for the viewport, one for going
    // home.
    camera().addObserver([&changes](const niViewCamera&) { ++changes; });
    wheel(120);
    EXPECT_EQ(changes, 1);
    camera().setViewport(kWidth, kHeight);
    EXPECT_EQ(changes, 2);
    camera().OnCommand("Camera: Home", nullptr);
    EXPECT_EQ(changes, 3);
}

TEST_F(ViewCameraTest, StereoEyesSeeThePointAtTheFocalDistanceInTheCentreAndNearerPointsApart)
{
    view().setStereoActive(true);
    EXPECT_EQ(camera().getNumberOfEyes(), 2);
    // The orthographic switch is made on purpose: the eye projections stay perspective anyway.
    camera().OnCommand("Camera: Ortho", nullptr);
    const niMatrix4d identity;
    const std::array<int, 4> viewport{0, 0, kWidth, kHeight};
    const niMatrix4d left = camera().getEyeProjection(0), right = camera().getEyeProjection(1);
    // Perspective whatever the projection setting.
    EXPECT_EQ(left[14], -1);
    EXPECT_EQ(right[14], -1);

    // A point 1000 in front of the eye, at the focal distance, lands at the window's centre for
    // both eyes.
    const auto focalLeft = niControls::projectToWindow({0, 0, -1000}, identity, left, viewport);
    const auto focalRight = niControls::projectToWindow({0, 0, -1000}, identity, right, viewport);
    EXPECT_NEAR(focalLeft.x, kWidth / 2, 1e-6);
    EXPECT_NEAR(focalRight.x, kWidth / 2, 1e-6);

    // A nearer point, at 500, lands right of centre for the left eye and just as far left for the
    // right eye, at the same height.
    const auto nearLeft = niControls::projectToWindow({0, 0, -500}, identity, left, viewport);
    const auto nearRight = niControls::projectToWindow({0, 0, -500}, identity, right, viewport);
    EXPECT_GT(nearLeft.x, kWidth / 2);
    EXPECT_NEAR(nearLeft.x - kWidth / 2, kWidth / 2 - nearRight.x, 1e-6);
    EXPECT_NEAR(nearLeft.y, kHeight / 2, 1e-6);

    ASSERT_TRUE(camera().applyEye(1));
    glGetError();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // applyEye(1) loads the right eye's projection into GL.
    expectNear(niControls::fromGLLayout(projection), right);
    view().setStereoActive(false);
}

TEST_F(ViewCameraTest, FitBringsABoxIntoViewInBothProjections)
{
    auto box = std::make_shared<BoxRenderer>(niPoint3<float>(300, -250, -60), niPoint3<float>(500, -100, 90));
    // The box's transform moves its corners by (-40, 20, 10), so the fit must use world corners
    // rather than the raw box.
    box->setTransform(niMatrix4d::translation({-40, 20, 10}));
    view().getRendererCollection().addRenderer(box);
    for (int projection : {niViewCamera::PERSPECTIVE, niViewCamera::ORTHOGRAPHIC}) {
        camera().setProjection(projection, false);
        camera().setViewport(kWidth, kHeight);
        // Each projection is set up afresh and sent home before the fit, so the two rounds start
        // from the same view.
        camera().OnCommand("Camera: Home", nullptr);
        ASSERT_TRUE(view().OnCommand("Camera: Fit", nullptr));

        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const auto& corner : box->worldCorners()) {
            const auto w = onScreen(corner);
            minX = std::min(minX, w.x);
            maxX = std::max(maxX, w.x);
            minY = std::min(minY, w.y);
            maxY = std::max(maxY, w.y);
        }
        // Every corner lands inside the window, with 2 pixels of slack.
        EXPECT_GE(minX, -2) << projection;
        EXPECT_LE(maxX, kWidth + 2) << projection;
        EXPECT_GE(minY, -2) << projection;
        EXPECT_LE(maxY, kHeight + 2) << projection;
        // The fit is tight: the box spans the window, within a few pixels, in at least one
        // direction.
        EXPECT_TRUE((minX < 2 && maxX > kWidth - 3) || (minY < 2 && maxY > kHeight - 3))
            << projection << ": x " << minX << ".." << maxX << ", y " << minY << ".." << maxY;
    }
}

TEST_F(ViewCameraTest, PerspectiveFitWithoutSurfaceRenderersChangesNothing)
{
    view().getRendererCollection().addRenderer(std::make_shared<TestRenderer>());
    const niMatrix4d before = camera().getModelViewMatrix();
    niControls::niRendererCollection::RendererList visible;
    view().getRendererCollection().collectRenderers(visible,
                                                    niControls::niRendererCollection::FILTER_RENDERABLE);
    // The test renderer is not a surface, so fit finds nothing to frame and returns false without
    // moving the camera, unlike the window's "Camera: Fit" command on an empty scene.
    EXPECT_FALSE(camera().fit(visible));
    EXPECT_EQ(camera().getModelViewMatrix(), before);
}

TEST_F(ViewCameraTest, TheRotationCentreIsDrawnAsARedSphereWhenThePickIsValid)
{
    niControls::niFrameBufferObject target(kWidth, kHeight, niControls::niFrameBufferObject::KIND_TEXTURE,
                                           true);
    niControls::RenderContext& context = view().getRenderContext();
    context.pickedPoint = {0, 0, 0};
    for (bool valid : {false, true}) {
        // The marker is drawn only while pointValid is set, so the same render runs once without
        // it and once with it.
        context.pointValid = valid;
        target.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera().applyEye(0);
        camera().render(context);
        target.unbind();
        const auto picture = target.readPixels(false);
        // The pixel at the window's centre; each pixel is three bytes and red is byte 2, so the
        // rows come back in blue, green, red order.
        const unsigned char* centre = picture->row(kHeight / 2) + 3 * (kWidth / 2);
        EXPECT_EQ(centre[2], valid ? 255 : 0) << valid;
        EXPECT_EQ(centre[1], 0);
        EXPECT_EQ(centre[0], 0);
        // Small: the corners stay clear.
        EXPECT_EQ(picture->row(0)[2], 0);
    }
}

TEST_F(ViewCameraTest, FitOfElongatedSurfacesSeenEndOnPutsTheCameraOutsideAndClipsNothing)
{
    // Bottles seen along their axis from either end, small and large, along each axis; the home
    // camera at 1500 lies inside the large ones.
    const struct
    {
        float length, radius;
    } sizes[] = {{0.2f, 0.02f}, {20000, 2000}, {1, 1e-4f}};
    for (int projection : {niViewCamera::PERSPECTIVE, niViewCamera::ORTHOGRAPHIC}) {
        for (const auto& size : sizes) {
            for (int axis = 0; axis < 3; ++axis) {
                for (const float side : {1.0f, -1.0f}) {
                    SCOPED_TRACE(testing::Message() << "projection " << projection << ", length "
                                                    << size.length << ", axis " << axis << ", side " << side);
                    auto bottle =
                        std::make_shared<VertexRenderer>(bottleVertices(size.length, size.radius, axis));
                    niPoint3<float> eye(0, 0, 0), up(0, 0, 0);
                    // The eye is put 1500 out along the bottle's axis on one side, with the next
                    // axis as up, so the bottle is seen end-on.
                    eye[axis] = 1500 * side;
                    up[(axis + 1) % 3] = 1;
                    camera().setProjection(projection, false);
                    camera().setViewport(kWidth, kHeight);
                    camera().lookAt(eye, {0, 0, 0}, up, false);
                    ASSERT_TRUE(camera().fit({bottle}));

                    niTypes::niBox3f box;
                    ASSERT_TRUE(bottle->getBoundingBox(box));
                    niMatrix4d toWorld;
                    ASSERT_TRUE(niControls::invertMatrix(camera().getModelViewMatrix(), toWorld));
                    // The inverse of the model-view matrix carries the eye-space origin back to
                    // the world: this is where the camera stands, which must be outside the
                    // bounding box.
                    const niPoint3<float> at = toWorld.transform({0, 0, 0});
                    EXPECT_TRUE(at.x < box.min.x || at.x > box.max.x || at.y < box.min.y ||
                                at.y > box.max.y || at.z < box.min.z || at.z > box.max.z)
                        << "camera at " << at.x << ", " << at.y << ", " << at.z;

                    // Projection times model-view takes the box corners straight to clip space.
                    const niMatrix4d toClip = camera().getProjectionMatrix() * camera().getModelViewMatrix();
                    for (int corner = 0; corner < 8; ++corner) {
                        const niPoint3<float> p(corner & 1 ? box.max.x : box.min.x,
                                                corner & 2 ? box.max.y : box.min.y,
                                                corner & 4 ? box.max.z : box.min.z);
                        const double* m = toClip.data();
                        // Rows 3 and 4 of the clip matrix give z and w; w above 0 puts a corner in
                        // front of the eye, and z/w between -1 and 1 puts it between the near and
                        // far planes, so nothing is clipped in depth.
                        const double z = m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11];
                        const double w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
                        EXPECT_GT(w, 0) << "corner " << corner;
                        EXPECT_GE(z / w, -1) << "corner " << corner;
                        EXPECT_LE(z / w, 1) << "corner " << corner;
                    }
                    // Every vertex of the surface, not only the box corners, must land inside the
                    // window within 1e-3 pixels.
                    for (const auto& v : bottle->getSurface()->vertices()) {
                        const auto w = onScreen(v);
                        ASSERT_GE(w.x, -1e-3);
                        ASSERT_LE(w.x, kWidth + 1e-3);
                        ASSERT_GE(w.y, -1e-3);
                        ASSERT_LE(w.y, kHeight + 1e-3);
                    }
                }
            }
        }
    }
}
