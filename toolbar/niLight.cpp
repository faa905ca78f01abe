/*
 * Sets up GL lighting each frame: GL_LIGHT0 from position, and optionally GL_LIGHT1 from the
 * mirrored direction. Both lights share the same colours and attenuation through setUpLight.
 */
#include "toolbar/niLight.h"

#include <GL/gl.h>

namespace niControls {

void niLight::setUpLight(unsigned light, const std::array<float, 4>& lightPosition) const
{
    glEnable(light);
    glLightfv(light, GL_DIFFUSE, diffuse.data());
    glLightfv(light, GL_SPECULAR, specular.data());
    glLightfv(light, GL_AMBIENT, ambient.data());
    glLightfv(light, GL_POSITION, lightPosition.data());
    glLightf(light, GL_CONSTANT_ATTENUATION, attenuation[0]);
    glLightf(light, GL_LINEAR_ATTENUATION, attenuation[1]);
    glLightf(light, GL_QUADRATIC_ATTENUATION, attenuation[2]);
}

void niLight::render(RenderContext&)
{
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    setUpLight(GL_LIGHT0, position);
    // Recomputed on every render, so isBackLightOn reports only the last frame's settings.
    backLightOn = getRenderSettings().backfaceMode != RenderSettings::BACKFACE_BLACK;
    if (!backLightOn) {
        glDisable(GL_LIGHT1);
        return;
    }
    // Negating x, y and z with w = 0 makes a directional light shining from the opposite side.
    setUpLight(GL_LIGHT1, {-position[0], -position[1], -position[2], 0.0f});
}

} // namespace niControls
