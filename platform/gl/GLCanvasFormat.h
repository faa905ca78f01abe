#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxGLAttributes;

namespace Zantor::Platform {

// What the view needs from the windowing system's GL visuals and the display: the canvas's
// GL attributes, whether a stereo visual exists, and the display's colour depth and size.
struct DisplayState
{
    int depth = 0;
    wxSize size;

    friend bool operator==(const DisplayState& a, const DisplayState& b)
    {
        return a.depth == b.depth && a.size == b.size;
    }
    friend bool operator!=(const DisplayState& a, const DisplayState& b) { return !(a == b); }
};

// The view canvas's attributes: RGBA with alpha, double buffer, depth and stencil buffers, and
// a stereo pair of buffers when stereo is set.
void canvasAttributes(wxGLAttributes& attributes, bool stereo);
// True when the display offers a visual with the stereo canvas attributes.
bool stereoDisplaySupported();
DisplayState currentDisplayState();
// Replaces where currentDisplayState reads the display (an empty source restores the display
// itself); returns the previous source. Lets the colour checks run against other displays.
using DisplayStateSource = std::function<DisplayState()>;
DisplayStateSource setDisplayStateSource(DisplayStateSource source);
// True when the display has the full colour the view needs (8 bits per channel).
bool hasFullColour(const DisplayState& display);

} // namespace Zantor::Platform
