#pragma once

#include <filesystem>

namespace niTypes {

// Makes a folder the process working folder while the guard lives; the previous working
// folder comes back when the guard ends, also when an exception passes through.
class niWorkingFolder
{
  public:
    explicit niWorkingFolder(const std::filesystem::path& folder);
    ~niWorkingFolder();

    niWorkingFolder(const niWorkingFolder&) = delete;
    niWorkingFolder& operator=(const niWorkingFolder&) = delete;

  private:
    std::filesystem::path previous_;
    bool changed_ = false;
};

} // namespace niTypes
