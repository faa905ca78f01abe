#include "tools/niDepthGrab.h"

#include <GL/gl.h>

#include <utility>

namespace niTypes {

namespace {

struct Viewport
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

Viewport currentViewport()
{
    GLint values[4];
    glGetIntegerv(GL_VIEWPORT, values);
    return {values[0], values[1], values[2], values[3]};
}

// Reads width x height depths whose bottom-left pixel is the GL window pixel (column, row),
// with a packing state of its own so that settings left by other code cannot pad or swap the
// floats, and turns the rows so that the top one comes first.
void readDepth(niImage<float>& image, int column, int row, int width, int height)
{
    // A picture of this shape already, the caller's buffer included, is read into as it is.
    if (image.width != width || image.height != height || image.channels != 1 || image.rowLength != width)
        image.create(width, height, 1, width);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(column, row, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, image.data);
    glPopClientAttrib();
    image.mirror(0);
}

} // namespace

bool niGrabDepth(niImage<float>& image)
{
    const Viewport viewport = currentViewport();
    if (viewport.empty())
        return false;
    readDepth(image, viewport.x, viewport.y, viewport.width, viewport.height);
    return true;
}

bool niGrabDepth(niImage<float>& image, int x0, int y0, int x1, int y1)
{
    const Viewport viewport = currentViewport();
    if (viewport.empty())
        return false;
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    if (x0 < 0 || y0 < 0 || x1 > viewport.width || y1 > viewport.height)
        return false;
    readDepth(image, viewport.x + x0, viewport.y + viewport.height - y1, x1 - x0, y1 - y0);
    return true;
}

} // namespace niTypes
