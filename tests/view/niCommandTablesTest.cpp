/*
 * Checks the command tables that each listener exposes. Within a table, codes must be distinct,
 * the row count must match the expected count, and the codes must run from 0 to count-1. Names
 * must be unique across all tables, and every row needs a description. The separately defined
 * command names must appear in no table.
 */
#include "view/niCommandTables.h"

#include <gtest/gtest.h>

#include <set>

using niControls::niCommandDescription;

namespace {

// Pairs a label used in failure messages with a reference to the table's rows and the number of
// codes expected.
struct Table
{
    const char* listener;
    const std::vector<niCommandDescription>& rows;
    std::size_t codes;
};

} // namespace

// Each listener's codes run from 0 without gaps and no two rows share a name or a code,
// so that the first exact match is the only one.
TEST(CommandTables, NamesAndCodesAreUniqueAndCodesCoverTheirRange)
{
    const Table tables[] = {{"camera", niControls::cameraCommands(), 4},
                            {"render", niControls::renderCommands(), 27},
                            {"selector", niControls::selectorCommands(), 3},
                            {"transform", niControls::transformToolCommands(), 1},
                            {"smooth", niControls::smoothToolCommands(), 1},
                            {"erase", niControls::eraseToolCommands(), 4}};
    std::set<std::string> allNames;
    for (const auto& table : tables) {
        std::set<int> codes;
        for (const auto& row : table.rows) {
            EXPECT_TRUE(codes.insert(row.code).second) << table.listener << " code " << row.code;
            EXPECT_TRUE(allNames.insert(row.name).second) << row.name;
            EXPECT_FALSE(row.description.empty()) << row.name;
        }
        // Distinct codes, a row count equal to codes, a smallest code of 0 and a largest of
        // codes-1 together force the codes to fill the range. For example, camera's 4 rows must be
        // exactly 0..3.
        EXPECT_EQ(table.rows.size(), table.codes) << table.listener;
        EXPECT_EQ(*codes.begin(), 0) << table.listener;
        EXPECT_EQ(*codes.rbegin(), static_cast<int>(table.codes) - 1) << table.listener;
    }
    // These commands are handled outside the tables, so a table row with the same name would
    // shadow them.
    for (const char* outside : {niControls::kCameraFitCommand, niControls::kStereoOnCommand,
                                niControls::kStereoOffCommand, niControls::kManipulatorOffCommand})
        EXPECT_EQ(allNames.count(outside), 0u) << outside;
}
