/*
 * Sets the working folder for a guard's lifetime, restoring the earlier one only after a
 * successful change.
 */
#include "formats/niWorkingFolder.h"

#include <system_error>

namespace niTypes {

niWorkingFolder::niWorkingFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    previous_ = std::filesystem::current_path(error);
    // Empty folder or unreadable current folder: no change, nothing to restore.
    if (error || folder.empty())
        return;
    std::filesystem::current_path(folder, error);
    changed_ = !error;
}

niWorkingFolder::~niWorkingFolder()
{
    if (!changed_)
        return;
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

} // namespace niTypes
