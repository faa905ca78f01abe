#include "view/iRenderer.h"

#include "view/glMatrices.h"

#include <GL/gl.h>

#include <algorithm>

namespace niControls {

iRenderer::~iRenderer() = default;

bool iRenderer::renderOk(RenderContext& context)
{
    render(context);
    return true;
}

void iRenderer::addChild(const std::shared_ptr<iRenderer>& child)
{
    if (std::find(children.begin(), children.end(), child) == children.end())
        children.push_back(child);
}

void iRenderer::removeChild(const iRenderer* child)
{
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [child](const std::shared_ptr<iRenderer>& c) { return c.get() == child; }),
                   children.end());
}

void renderTransformed(iRenderer& renderer, RenderContext& context)
{
    // The matrix is popped on every way out, a renderer that throws included, so that the
    // caller's model-view stack stays as it was.
    struct PushedTransform
    {
        explicit PushedTransform(const iRenderer& renderer)
        {
            const auto transform = toGLLayout(renderer.getTransform());
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glMultMatrixd(transform.data());
        }
        ~PushedTransform()
        {
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
        }
    } pushed(renderer);
    renderer.render(context);
}

} // namespace niControls
