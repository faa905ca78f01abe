/*
 * Reads back the current GL viewport's colour buffer for drawing tests, either as single pixels
 * addressed from the top or as a count of pixels that pass a test. Each read sets pack alignment
 * to 1 so that RGB rows come back without padding.
 */
#include "GLPixels.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

std::array<int, 3> pixelAt(int x, int yFromTop)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    unsigned char rgb[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: in a 240-high viewport, yFromTop 0 reads GL row 239.
    glReadPixels(x, viewport[3] - 1 - yFromTop, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

void resetMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

int countPixels(bool (*test)(int red, int green, int blue))
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(viewport[2]) * viewport[3] * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int count = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        count += test(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
    return count;
}
