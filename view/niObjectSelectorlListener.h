#pragma once

#include <memory>
#include <vector>

namespace niControls {

class iObjectSelector;
class iRenderer;

// Hears the selection changes of the view's selector.
class niObjectSelectorlListener
{
  public:
    virtual ~niObjectSelectorlListener() = default;

    // The selection of the given type changed; renderers are those the change concerns (or, on
    // the second call of a change, every renderer that now holds a selection).
    virtual void selectionChanged(int selectionType, const std::vector<std::shared_ptr<iRenderer>>& renderers,
                                  iObjectSelector& selector) = 0;
};

} // namespace niControls
