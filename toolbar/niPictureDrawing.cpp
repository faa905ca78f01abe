/*
 * Draws byte pictures with glDrawPixels at a window point or a model-space point. Both paths end
 * in drawAtRasterPosition, which needs the raster position set first. It skips channel counts
 * other than 3 or 4 and copies padded rows into a tight picture. It then sets GL_BLEND to suit the
 * picture and leaves it that way, and flips the row direction with a negative y zoom.
 */
#include "toolbar/niPictureDrawing.h"

#include "toolbar/niPixelUnpacking.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <array>
#include <cstring>

namespace niControls {

niTypes::niImage<unsigned char> niTightCopy(const niTypes::niImage<unsigned char>& source)
{
    niTypes::niImage<unsigned char> copy(source.width, source.height, source.channels, -1);
    const size_t rowBytes = static_cast<size_t>(source.width) * source.channels;
    for (int y = 0; y < source.height; ++y)
        std::memcpy(copy.row(y), source.row(y), rowBytes);
    return copy;
}

namespace {

void drawAtRasterPosition(const niTypes::niImage<unsigned char>& picture, bool topDown, bool allowBlend)
{
    if (picture.empty() || (picture.channels != 3 && picture.channels != 4))
        return;
    // Copies only when rows are padded. For example, width 10 with 4 channels is tight only when
    // rowLength is 40.
    const bool tight = picture.rowLength == picture.width * picture.channels;
    const niTypes::niImage<unsigned char> copy =
        tight ? niTypes::niImage<unsigned char>() : niTightCopy(picture);
    const niTypes::niImage<unsigned char>& shown = tight ? picture : copy;
    const GLenum format = shown.channels == 4 ? GL_BGRA : GL_BGR;
    if (shown.channels == 4 && allowBlend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    // A zoom of -1 writes each following row one pixel lower, so the first stored row ends on top.
    glPixelZoom(1.0f, topDown ? -1.0f : 1.0f);
    niSetTightUnpacking();
    glDrawPixels(shown.width, shown.height, format, GL_UNSIGNED_BYTE, shown.data);
    // Restores the zoom so later pixel drawing is not flipped.
    glPixelZoom(1.0f, 1.0f);
}

void drawFromRaster(const niTypes::niImage<unsigned char>& picture, const double raster[3], bool topDown,
                    bool allowBlend)
{
    glRasterPos3d(raster[0], raster[1], raster[2]);
    drawAtRasterPosition(picture, topDown, allowBlend);
}

} // namespace

void niDrawPictureAt(const niTypes::niImage<unsigned char>& picture, int x, int y, bool topDown,
                     bool allowBlend)
{
    std::array<int, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    double modelView[16];
    double projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // A raster position on the edge of the viewport (a picture hanging from the top edge) may
    // round to just outside it and be dropped: start from the viewport's centre and move the
    // raster position to the corner without clipping.
    const double centre[2] = {viewport[0] + viewport[2] / 2.0, viewport[1] + viewport[3] / 2.0};
    // The viewport centre at depth 0.5 always unprojects to a raster position inside the view, so
    // it stays valid.
    double raster[3] = {};
    gluUnProject(centre[0], centre[1], 0.5, modelView, projection, viewport.data(), &raster[0], &raster[1],
                 &raster[2]);
    glRasterPos3d(raster[0], raster[1], raster[2]);
    GLfloat at[4] = {};
    // Reads back where the valid raster position landed in window coordinates, to measure the
    // move.
    glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
    // glBitmap with no bits only moves the raster position and keeps it valid off-screen. With
    // viewport (0, 0, 800, 600), x = 10 and y = 20, the target is window (10, 580).
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(viewport[0] + x - at[0]),
             static_cast<GLfloat>(viewport[1] + viewport[3] - y - at[1]), nullptr);
    drawAtRasterPosition(picture, topDown, allowBlend);
}

void niDrawPictureAtPoint(const niTypes::niImage<unsigned char>& picture,
                          const niTypes::niPoint3<float>& point, bool allowBlend)
{
    const double raster[3] = {point.x, point.y, point.z};
    drawFromRaster(picture, raster, true, allowBlend);
}

} // namespace niControls
