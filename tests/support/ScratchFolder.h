#pragma once

// A fresh folder of one test below the system's temporary folder, removed with everything in it
// when the test ends. mkdtemp makes it in one step, private to the user, under a name nobody
// could have taken first. Display-free: header only, for every test program.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace OrvaneTests {

class ScratchFolder
{
  public:
    // The folder's name starts with `prefix`, which tells whose folder a leftover one was.
    explicit ScratchFolder(const std::string& prefix = "orvane-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a folder like " + pattern + ": " + std::strerror(errno));
        m_path = pattern;
    }

    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    // The same as the wide text the image and surface files take.
    std::wstring wide(const std::string& name) const { return (m_path / name).wstring(); }

    // Writes bytes into the named file and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_path / name, std::ios::binary) << bytes;
        return file(name);
    }

  private:
    std::filesystem::path m_path;
};

} // namespace OrvaneTests
