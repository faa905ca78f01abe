/*
 * Looks up a command text in this listener's own table, which is rebuilt on every call, and
 * returns its code.
 */
#include "view/niCommandListener.h"

namespace niControls {

int niCommandListener::findCommandCode(const std::string& command) const
{
    std::vector<niCommandDescription> table;
    getCommandList(table);
    for (const auto& row : table) {
        if (row.name == command)
            return row.code;
    }
    return -1;
}

} // namespace niControls
