#include "formats/detail/niPathText.h"

namespace niTypes {

std::wstring widePath(const std::filesystem::path& path)
{
    // The system stops a file name at a NUL, so such a name would open another file (or the
    // folder itself); no file has it.
    if (path.native().find('\0') != std::filesystem::path::string_type::npos)
        return {};
    try {
        return path.wstring();
    } catch (const std::exception&) {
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
