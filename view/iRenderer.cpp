#include "view/iRenderer.h"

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

} // namespace niControls
