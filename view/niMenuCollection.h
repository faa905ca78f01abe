#pragma once

#include "view/niMenuIDManager.h"

#include <vector>

class wxMenu;

namespace niControls {

class iMenu;
class niRenderWindow;

// The contributors of the view's context menu, in order, and the ids of their items.
class niMenuCollection
{
  public:
    // The range of global ids the context menu's items take. wx accepts menu item ids only
    // below 0x7FFF (apart from its own automatic ids); the range also stays clear of the main
    // frame's menu ids (10001 and up) and of the view's window and timer ids (28823, 28824).
    static constexpr int kFirstMenuId = 0x6000;
    static constexpr int kLastMenuId = 0x6FFF;

    virtual ~niMenuCollection() = default;

    // Adds a contributor (not owned) after the others.
    void addMenu(iMenu* contributor);
    void removeMenu(const iMenu* contributor);

    // Renumbers from kFirstMenuId and lets every contributor, in order, append its items to menu.
    void appendMenus(wxMenu& menu);
    // Hands a chosen global id to the contributor that owns it; false when none does.
    bool onMenuCommand(int globalId, niRenderWindow& window);

  private:
    std::vector<iMenu*> menus;
    niMenuIDManager ids;
};

} // namespace niControls
