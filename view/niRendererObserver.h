#pragma once

#include <memory>

namespace niControls {

class iRenderer;

// Told by the renderer collection about every renderer it adds or removes.
class niRendererObserver
{
  public:
    virtual ~niRendererObserver() = default;

    virtual void rendererChanged(const std::shared_ptr<iRenderer>& renderer, bool added) = 0;
};

} // namespace niControls
