#include "view/niMenuIDManager.h"

#include <algorithm>

namespace niControls {

void niMenuIDManager::reset(int value)
{
    base = value;
    entries.clear();
}

void niMenuIDManager::registerMenu(iMenu* contributor)
{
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
    const auto found = std::find(entry.localIds.begin(), entry.localIds.end(), localId);
    if (found != entry.localIds.end())
        return entry.first + static_cast<int>(found - entry.localIds.begin());
    entry.localIds.push_back(localId);
    return entry.first + static_cast<int>(entry.localIds.size()) - 1;
}

std::optional<niMenuIDManager::Target> niMenuIDManager::fromGlobal(int globalId) const
{
    for (const Entry& entry : entries) {
        const int offset = globalId - entry.first;
        if (offset >= 0 && offset < static_cast<int>(entry.localIds.size()))
            return Target{entry.contributor, entry.localIds[offset]};
    }
    return std::nullopt;
}

} // namespace niControls
