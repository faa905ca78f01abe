/*
 * Draws a stored picture as raw pixels at an anchored point of the view. The constructor records
 * the picture and its placement as a KIND_IMAGE toolbar element, and render simply calls draw.
 * draw finds the picture's top-left corner from the element rectangle and the anchor, turns that
 * window point into a raster position with gluUnProject, and writes the rows downwards with
 * glDrawPixels.
 */
#include "toolbar/LogoRender.h"

#include "toolbar/niPictureDrawing.h"
#include "toolbar/niPixelUnpacking.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Zantor::Viewer3d::Gui::Controls {

namespace {

// Window depth of the raster position; the depth test is off while the picture is drawn.
constexpr double kRasterDepth = 0.1;

} // namespace

LogoRender::LogoRender(const niTypes::niImage<unsigned char>& picture_, int x, int y, int anchor_)
    : picture(picture_)
{
    niTBElement::kind = KIND_IMAGE;
    setPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
    setAnchor(anchor_);
    setVisible(true);
}

std::array<int, 2> LogoRender::getSize() const
{
    return {picture.width, picture.height};
}

void LogoRender::render(niControls::RenderContext&)
{
    draw();
}

void LogoRender::draw()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    // Only 3- and 4-channel pictures have a matching pixel format below, so an empty picture or
    // any other channel count draws nothing.
    if (picture.empty() || (picture.channels != 3 && picture.channels != 4))
        return;
    const niTypes::niImage<unsigned char> shown = niControls::niTightCopy(picture);

    std::array<int, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const niControls::niTBRect rect = getRect(viewport);
    int x = rect.left;
    int y = rect.top;
    // Bottom anchors lift the corner by the picture height, so rect.top 500 with height 40 gives y
    // 460; right anchors move it left by the width.
    if (getAnchor() == BOTTOM_LEFT || getAnchor() == BOTTOM_RIGHT)
        y -= shown.height;
    if (getAnchor() == TOP_RIGHT || getAnchor() == BOTTOM_RIGHT)
        x -= shown.width;

    // The raster position is the picture's top-left pixel corner; rows go downwards from it.
    double modelView[16];
    double projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    double raster[3] = {};
    // y counts down from the top of the view, so it is flipped into window y: with viewport height
    // 600, y 460 becomes 140 above the viewport origin.
    gluUnProject(viewport[0] + x, viewport[1] + viewport[3] - y, kRasterDepth, modelView, projection,
                 viewport.data(), &raster[0], &raster[1], &raster[2]);

    GLenum format = GL_RGB;
    if (shown.channels == 4) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        format = GL_BGRA;
    } else {
        glDisable(GL_BLEND);
    }
    // A y zoom of -1 makes the first data row land at the raster position and the following rows
    // go down the screen.
    glPixelZoom(1.0f, -1.0f);
    glDisable(GL_DEPTH_TEST);
    niControls::niSetTightUnpacking();
    glRasterPos3d(raster[0], raster[1], raster[2]);
    glDrawPixels(shown.width, shown.height, format, GL_UNSIGNED_BYTE, shown.data);
    // Depth test and zoom are put back for later drawing; the blend state chosen above is left as
    // it is.
    glEnable(GL_DEPTH_TEST);
    glPixelZoom(1.0f, 1.0f);
}

} // namespace Zantor::Viewer3d::Gui::Controls
