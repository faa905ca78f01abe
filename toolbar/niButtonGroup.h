#pragma once

#include <string>
#include <vector>

namespace niControls {

class niToolbarGL;
class niToolbarGLEvent;
struct niTBButtonParams;

// One choice of a drop-down button group: its embedded picture and tooltip.
struct niButtonGroupItem
{
    const char* picture;
    std::wstring tooltip;
};

// Adds a drop-down group to toolbar: a head showing the picture of the pressed choice, placed by
// head (its position, anchor, relative-to element and visibility are used; pictures, style and
// listener are set here), and the choices in a column below it, hidden until the head opens them,
// forming one radio group. Every button reports to listener. Returns the ids, head first, then the
// choices in order.
std::vector<int> niAddButtonGroup(niToolbarGL& toolbar, niToolbarGLEvent* listener, niTBButtonParams head,
                                  const std::vector<niButtonGroupItem>& items, int pressed);

} // namespace niControls
