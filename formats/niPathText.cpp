/*
 * Derives wide text, the parent folder and the file stem from paths through std::filesystem.
 */
#include "formats/niPathText.h"

namespace niTypes {

std::wstring widePath(const std::filesystem::path& path)
{
    try {
        return path.wstring();
    } catch (const std::exception&) {
        // A path whose wide conversion throws yields an empty string instead of propagating the
        // exception.
        return {};
    }
}

std::filesystem::path folderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path();
}

std::string stemOf(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

} // namespace niTypes
