#pragma once

#include "view/iRenderer.h"
#include "view/niEventListener.h"

#include <memory>
#include <vector>

namespace niControls {

// An editing tool of the 3D view. While enabled (active) it receives the view's mouse, key and
// command input, draws its gizmo or brush in the pass named by its layer, and changes the
// surfaces it took in begin.
class iManipulator : public niEventListener, public iRenderer
{
  public:
    enum Id
    {
        ID_NONE = 0,
        ID_TRANSFORM = 1,
        ID_SMOOTH = 2,
        ID_ERASE = 3
    };

    // Takes the surfaces to work on; false refuses the activation.
    virtual bool begin(const std::vector<std::shared_ptr<iRenderer>>& selected, RenderContext& context) = 0;
    // Ends the tool run: revert undoes what this run did, otherwise the result stays. Drops the
    // surfaces.
    virtual void finish(bool revert, RenderContext& context) = 0;
    // Enough surfaces are visible for this tool.
    virtual bool canBegin() const = 0;
    virtual int getId() const = 0;
    // The tool currently holds surfaces.
    virtual bool hasTargets() const = 0;
};

} // namespace niControls
