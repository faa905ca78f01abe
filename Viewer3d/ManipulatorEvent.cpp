/*
 * Passes each tool's on or off change in the view on to the main frame.
 */
#include "Viewer3d/ManipulatorEvent.h"

#include "Viewer3d/MainFrame.h"

void ManipulatorEvent::manipulatorChanged(int, bool active)
{
    frame.onToolSwitched(active);
}
