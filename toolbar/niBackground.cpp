/*
 * Fills the view with a vertical gradient: a quad over clip space, with its lower vertices in the
 * bottom colour and its upper vertices in the top colour, blended by smooth shading.
 */
#include "toolbar/niBackground.h"

#include <GL/gl.h>

namespace niControls {

void niBackground::render(RenderContext&)
{
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // With both matrices set to identity, the -1..1 quad covers the viewport exactly; popping them
    // afterwards leaves the scene's transforms untouched.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    glColor3fv(bottom.data());
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glColor3fv(top.data());
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

} // namespace niControls
