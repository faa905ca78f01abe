#pragma once

#include "view/iRenderer.h"
#include "view/niEventListener.h"

#include <string>

namespace niControls {

// Controls drawn over the scene in the overlay pass that see the view's mouse input before
// every other listener. The render window owns the one it is given.
class iViewToolbar : public iRenderer, public niEventListener
{
  public:
    // Shows text in the view's hint panel; an empty text hides the panel.
    virtual void showHint(const std::wstring& text) = 0;
};

} // namespace niControls
