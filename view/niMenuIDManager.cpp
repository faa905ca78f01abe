/*
 * Numbers each contributor's local menu ids into one global range, entry by entry, and scans the
 * entries to translate a chosen id back.
 */
#include "view/niMenuIDManager.h"

#include <algorithm>

namespace niControls {

void niMenuIDManager::reset(int first, int limit)
{
    base = first;
    last = limit;
    entries.clear();
}

void niMenuIDManager::registerMenu(iMenu* contributor)
{
    // An empty last entry is reused only when two or more entries exist. For example, with an
    // entry at 0x6000 holding three ids followed by an empty one at 0x6003, a new contributor
    // takes over 0x6003. With a single empty entry, a second entry is pushed with the same first
    // id.
    if (entries.size() > 1 && entries.back().localIds.empty()) {
        entries.back().contributor = contributor;
        return;
    }
    const int first =
        entries.empty() ? base : entries.back().first + static_cast<int>(entries.back().localIds.size());
    entries.push_back({contributor, {}, first});
}

int niMenuIDManager::toGlobal(int localId)
{
    if (entries.empty())
        return -1;
    Entry& entry = entries.back();
    // A local id asked for twice gets the same global id.
    const auto found = std::find(entry.localIds.begin(), entry.localIds.end(), localId);
    if (found != entry.localIds.end())
        return entry.first + static_cast<int>(found - entry.localIds.begin());
    const int global = entry.first + static_cast<int>(entry.localIds.size());
    // last itself is still usable, so the range 0x6000 to 0x6FFF gives 4096 ids.
    if (global > last)
        return -1;
    entry.localIds.push_back(localId);
    return global;
}

std::optional<niMenuIDManager::Target> niMenuIDManager::fromGlobal(int globalId) const
{
    for (const Entry& entry : entries) {
        // Entries are searched in order, and the first whose range holds globalId wins.
        const int offset = globalId - entry.first;
        if (offset >= 0 && offset < static_cast<int>(entry.localIds.size()))
            return Target{entry.contributor, entry.localIds[offset]};
    }
    return std::nullopt;
}

} // namespace niControls
