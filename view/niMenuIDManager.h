#pragma once

#include "view/iIDTranslator.h"

#include <optional>
#include <vector>

namespace niControls {

class iMenu;

// Hands out global menu ids to the context menu's contributors and translates a chosen id back.
// Each contributor gets one entry whose global ids are consecutive from the entry's first id,
// in the order its local ids were first asked for.
class niMenuIDManager : public iIDTranslator
{
  public:
    struct Target
    {
        iMenu* contributor;
        int localId;
    };

    // Clears every entry; the next entry starts at base.
    void reset(int base);
    // Starts the entry of contributor; later toGlobal calls number its items.
    void registerMenu(iMenu* contributor);
    // The global id of localId in the last entry; -1 when nothing is registered.
    int toGlobal(int localId) override;
    // The contributor and local id behind globalId, if any entry holds it.
    std::optional<Target> fromGlobal(int globalId) const;

  private:
    struct Entry
    {
        iMenu* contributor;
        std::vector<int> localIds;
        int first;
    };

    std::vector<Entry> entries;
    int base = 0;
};

} // namespace niControls
