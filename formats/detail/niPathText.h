#pragma once

#include <filesystem>
#include <string>

namespace niTypes {

// The path as the wide string the image files take; empty when it cannot be converted or
// holds a NUL (the open then fails).
std::wstring widePath(const std::filesystem::path& path);

// The folder of a file path, found with the platform's separators (empty for a bare name).
std::filesystem::path folderOf(const std::string& path);

// The file name without folder and extension.
std::string stemOf(const std::string& path);

} // namespace niTypes
