#pragma once

#include "view/iIDTranslator.h"

#include <limits>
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

    // Clears every entry; the next entry starts at base and no id goes beyond last.
    void reset(int base, int last = std::numeric_limits<int>::max());
    // Starts the entry of contributor; later toGlobal calls number its items.
    void registerMenu(iMenu* contributor);
    // The global id of localId in the last entry; -1 when nothing is registered or the range is
    // used up (wx then numbers the item itself, and choosing it does nothing).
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
    int last = std::numeric_limits<int>::max();
};

} // namespace niControls
