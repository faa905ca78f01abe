#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace OrvaneTests {

// The names in a folder, to see that a failed save left nothing behind.
inline std::set<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace OrvaneTests
