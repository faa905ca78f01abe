#pragma once

class wxKeyEvent;
class wxWindow;

namespace niControls {

// Whether the key, with its Ctrl, Alt and Shift state, is the shortcut of an item of the menu bar
// of the frame that holds window (submenus included).
bool isMenuShortcut(const wxWindow& window, const wxKeyEvent& event);

} // namespace niControls
