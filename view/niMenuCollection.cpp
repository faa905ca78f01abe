/*
 * Holds the context menu's contributors in order (not owned) and numbers their items through
 * niMenuIDManager, which maps a chosen global id back to its contributor and local id.
 */
#include "view/niMenuCollection.h"

#include "view/iMenu.h"

#include <algorithm>

namespace niControls {

void niMenuCollection::addMenu(iMenu* contributor)
{
    menus.push_back(contributor);
}

void niMenuCollection::removeMenu(const iMenu* contributor)
{
    // Every occurrence of contributor is removed.
    menus.erase(std::remove(menus.begin(), menus.end(), contributor), menus.end());
}

void niMenuCollection::appendMenus(wxMenu& menu)
{
    // Numbering restarts each time the popup is built, so global ids only refer to the most
    // recently built menu.
    ids.reset(kFirstMenuId, kLastMenuId);
    for (iMenu* contributor : menus) {
        ids.registerMenu(contributor);
        contributor->appendItems(menu, ids);
    }
}

bool niMenuCollection::onMenuCommand(int globalId, niRenderWindow& window)
{
    const auto target = ids.fromGlobal(globalId);
    if (!target)
        return false;
    target->contributor->onMenuCommand(target->localId, window);
    return true;
}

} // namespace niControls
