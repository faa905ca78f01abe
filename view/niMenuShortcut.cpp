/*
 * Checks whether a key event matches an accelerator anywhere in the menu bar of the window's
 * top-level frame. It walks every menu and submenu recursively and compares the key code and the
 * Ctrl, Alt and Shift flags only.
 */
#include "view/niMenuShortcut.h"

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <memory>

namespace niControls {

namespace {

// Any other modifier is masked off on both sides of the comparison.
constexpr int kModifiers = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;

bool menuHasShortcut(const wxMenu& menu, int keyCode, int modifiers)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu(); sub && menuHasShortcut(*sub, keyCode, modifiers))
            return true;
        // wxMenuItem::GetAccel returns a newly allocated entry or null, owned by the caller, so
        // the unique_ptr deletes it.
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        // The comparison is exact on the three modifiers, so Ctrl+S does not match an item bound
        // to Ctrl+Shift+S.
        if (accel && accel->GetKeyCode() == keyCode && (accel->GetFlags() & kModifiers) == modifiers)
            return true;
    }
    return false;
}

} // namespace

bool isMenuShortcut(const wxWindow& window, const wxKeyEvent& event)
{
    // A window whose top-level parent is not a wxFrame, or a frame without a menu bar, never
    // matches.
    const auto* frame = dynamic_cast<const wxFrame*>(wxGetTopLevelParent(const_cast<wxWindow*>(&window)));
    const wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar)
        return false;
    int keyCode = event.GetKeyCode();
    // Lower-case letters are raised to upper case before the comparison; for example, 's' becomes
    // 'S'.
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode += 'A' - 'a';
    const int modifiers = event.GetModifiers() & kModifiers;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (menuHasShortcut(*bar->GetMenu(i), keyCode, modifiers))
            return true;
    }
    return false;
}

} // namespace niControls
