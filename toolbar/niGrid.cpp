/*
 * Draws the grid as immediate-mode GL_LINES with lighting off, then switches lighting back on
 * whatever its state was before. With the defaults, extent is 10 × 10 = 100 model units.
 */
#include "toolbar/niGrid.h"

#include <GL/gl.h>

namespace niControls {

void niGrid::render(RenderContext&)
{
    const float extent = cellCount * cellSize;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);

    glBegin(GL_LINES);
    glColor3f(0.2f, 0.2f, 0.2f);
    // Dark segments cover only the negative halves of the x and y axes.
    glVertex3f(-extent, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, -extent, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);

    glColor3f(0.45f, 0.45f, 0.45f);
    // The loop starts at 1, so no light line runs through the origin. Each pass adds four lines,
    // at ±d along x and ±d along y.
    for (int i = 1; i <= cellCount; ++i) {
        const float d = i * cellSize;
        glVertex3f(d, -extent, 0.0f);
        glVertex3f(d, extent, 0.0f);
        glVertex3f(-d, -extent, 0.0f);
        glVertex3f(-d, extent, 0.0f);
        glVertex3f(-extent, -d, 0.0f);
        glVertex3f(extent, -d, 0.0f);
        glVertex3f(-extent, d, 0.0f);
        glVertex3f(extent, d, 0.0f);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

} // namespace niControls
