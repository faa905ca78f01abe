#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Zantor::Platform {

// The whole text of a small file such as those in /proc or /sys; nothing when it
// cannot be read.
std::optional<std::string> readSystemFile(const std::string& path);

// The first line of such a file without its line end; nothing when unreadable or empty.
std::optional<std::string> readSystemValue(const std::string& path);

// The names in a folder, sorted; empty when it cannot be listed.
std::vector<std::string> folderEntries(const std::string& folder);

} // namespace Zantor::Platform
