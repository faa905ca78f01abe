/*
 * Draws a surface renderer off screen and reads the result back as a picture. drawSurfacePicture
 * checks the requested size against the GL limits and picks a supersampling factor. It then binds
 * a texture-backed frame buffer object and loads the camera from placeView. The settings built by
 * settingsFor go to both the renderer and a scene frame, whose background setUpBackground chooses;
 * the frame is rendered before the renderer. After glFinish the pixels are read back, directly or
 * through shrinkPicture when supersampling was used, so a current GL context is needed throughout.
 */
#include "cli/render/SurfacePicture.h"

#include "cli/render/PictureShrink.h"
#include "cli/render/ViewPlacement.h"
#include "platform/gl/GLExtensions.h"
#include "toolbar/niSceneFrame.h"
#include "tools/niPolySurfRenderer.h"
#include "view/glMatrices.h"
#include "view/niFrameBufferObject.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace Zantor::Render {

using niControls::RenderSettings;

namespace {

// Translates the options into viewer render settings: Solid keeps the default render mode, and
// WireOverSolid also keeps it while adding the WIRE_OVER_SOLID feature flag.
RenderSettings settingsFor(const RenderOptions& options)
{
    RenderSettings settings;
    settings.textureOn = options.texture ? 1 : 0;
    settings.shadeMode =
        options.shading == RenderOptions::Shading::Flat ? RenderSettings::FLAT : RenderSettings::SMOOTH;
    switch (options.mode) {
    case RenderOptions::Mode::Wire:
        settings.renderMode = RenderSettings::WIRE;
        break;
    case RenderOptions::Mode::Points:
        settings.renderMode = RenderSettings::VERTEX;
        break;
    case RenderOptions::Mode::WireOverSolid:
        settings.featureFlags |= RenderSettings::WIRE_OVER_SOLID;
        break;
    case RenderOptions::Mode::Solid:
        break;
    }
    // Back faces are shown only when asked; otherwise the settings keep their default back-face
    // mode.
    if (options.lightBackFaces)
        settings.backfaceMode = RenderSettings::BACKFACE_SHOW;
    return settings;
}

// Transparent only hides the frame's background; White also sets both of its colours to white, and
// other choices keep the frame's own colours.
void setUpBackground(niControls::niSceneFrame& frame, RenderOptions::Background background)
{
    frame.setBackgroundShown(background != RenderOptions::Background::Transparent);
    if (background == RenderOptions::Background::White)
        frame.getBackground()->setColours({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f});
}

// The largest picture side OpenGL draws here.
int largestSide()
{
    // The target is a texture and the viewport must cover it, so the smallest of the texture limit
    // and both viewport limits bounds each side.
    GLint largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({largestTexture, viewport[0], viewport[1]});
}

// Both matrices are converted to GL's layout before loading, and GL_MODELVIEW is left as the
// current matrix mode.
void loadCamera(const ViewPlacement& placement)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(niControls::toGLLayout(placement.projection).data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(niControls::toGLLayout(placement.modelView).data());
}

} // namespace

bool drawSurfacePicture(const std::shared_ptr<niControls::niPolySurfRenderer>& renderer,
                        const RenderOptions& options, niTypes::niImage<unsigned char>& picture,
                        std::string& error)
{
    // The requested size itself must fit, while supersampling is dropped without an error when it
    // would not fit.
    const int limit = largestSide();
    if (options.width > limit || options.height > limit) {
        error = "a picture of " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " exceeds what OpenGL draws here (" + std::to_string(limit) + ")";
        return false;
    }
    // Supersamples only when the enlarged larger side still fits. Example: 1000x800 with
    // supersampling 4 and a limit of 8192 gives 4000 <= 8192, so factor 4 and a 4000x3200 target;
    // with a limit of 2048 the factor is 1. A supersampling of 0 or below also gives 1.
    const int factor = std::max(options.width, options.height) * options.supersampling <= limit
                           ? std::max(1, options.supersampling)
                           : 1;
    const int width = options.width * factor;
    const int height = options.height * factor;
    niControls::niFrameBufferObject target(width, height, niControls::niFrameBufferObject::KIND_TEXTURE,
                                           true);
    // The status is queried for the bound frame buffer, so binding comes before the check, and the
    // extension functions must all be present.
    target.bind();
    const auto& frameBuffers = Zantor::Platform::frameBufferFunctions();
    if (!frameBuffers.complete() ||
        frameBuffers.checkFramebufferStatus(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        error = "OpenGL offers no frame buffer object to draw into";
        return false;
    }
    // Draws into the object's colour attachment, with texturing off and a viewport over the whole
    // enlarged target.
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glDisable(GL_TEXTURE_2D);
    glViewport(0, 0, width, height);

    // The camera is placed for the enlarged size, so its aspect ratio matches the target.
    loadCamera(placeView(options.view, {renderer}, width, height));
    const RenderSettings settings = settingsFor(options);
    // Renderer and frame get one set of settings.
    renderer->setRenderSettings(settings);
    niControls::niSceneFrame frame;
    frame.setRenderSettings(settings);
    setUpBackground(frame, options.background);
    niControls::RenderContext context;
    frame.render(context);
    niControls::renderTransformed(*renderer, context);
    // Waits for all drawing to finish before the pixels are read.
    glFinish();
    if (factor == 1) {
        target.readPixels(picture, true);
    } else {
        // With supersampling the enlarged picture is read into a temporary and shrunk by factor
        // into picture.
        niTypes::niImage<unsigned char> drawn;
        target.readPixels(drawn, true);
        shrinkPicture(drawn, factor, picture);
    }
    target.unbind();
    return true;
}

} // namespace Zantor::Render
