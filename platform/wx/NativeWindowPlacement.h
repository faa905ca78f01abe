#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace Zantor::Platform {

// Puts a top-level window that has been shown but is not on screen yet at that place, with the
// size the toolkit asks for it. Under a window manager, wxGTK maps a shown window only once the
// manager has told it the sizes of its decorations, and GTK then forgets a place given before:
// the manager puts the window wherever it likes. A window already on screen is left alone.
void placeBeforeMapping(wxTopLevelWindow& window, const wxPoint& position);

// The window's outer size as the window system last reported it. wxGTK takes a new size in only
// when it next lays the window out, so right after the user resized the window GetSize() may
// still give the old one.
wxSize reportedSize(wxTopLevelWindow& window);

// The top left corner of the window's outer frame, the window manager's decorations included, as
// the window system has it. wxGTK works the place out from the decoration sizes it has seen,
// which after a dialog may be those of another kind of window: GetPosition() then gives the inner
// window's corner.
wxPoint framePosition(wxTopLevelWindow& window);

} // namespace Zantor::Platform
