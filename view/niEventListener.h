#pragma once

#include "view/niCommandListener.h"
#include "view/niKeyboardListener.h"
#include "view/niMouseListener.h"

namespace niControls {

// A listener of every kind of view input. Dispatch skips a disabled listener; for a tool,
// enabled means active.
class niEventListener : public niMouseListener, public niKeyboardListener, public niCommandListener
{
  public:
    virtual bool isEnabled() const { return enabled; }
    virtual void setEnabled(bool value) { enabled = value; }

  private:
    bool enabled = true;
};

} // namespace niControls
