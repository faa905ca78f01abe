#pragma once

#include <wx/event.h>

namespace niControls {

// True while the left button is held for this event. GTK reports a button's state from before
// the event, so a release still says the button is down: the release itself counts as not held.
inline bool leftHeld(const wxMouseEvent& event)
{
    return event.LeftIsDown() && !event.LeftUp();
}

} // namespace niControls
