/*
 * The constructor builds the folder layout under a ScratchFolder and then exports each variable
 * through setVariable. setVariable first records in m_saved whether the variable existed and its
 * earlier text. The destructor replays that list backwards, so a variable set twice ends at its
 * earliest value. Copying is deleted because a copy would restore the same variables a second
 * time. The static writeFile and readFile helpers work in binary mode and need no sandbox
 * instance.
 */
#pragma once

// A private home for one test: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, two machine-wide folders in
// XDG_CONFIG_DIRS and XDG_RUNTIME_DIR all point into a fresh temporary folder,
// which goes away with the sandbox together with the old variables coming back.

#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace OrvaneTests {

class ConfigSandbox
{
  public:
    ConfigSandbox()
    {
        std::filesystem::create_directories(root() / "home/.config");
        std::filesystem::create_directories(root() / "etc1");
        std::filesystem::create_directories(root() / "etc2");
        std::filesystem::create_directories(root() / "run");
        // Mode 0700 gives the runtime folder the owner-only permissions the XDG base directory
        // rules require of XDG_RUNTIME_DIR.
        chmod((root() / "run").c_str(), 0700);
        setVariable("HOME", (root() / "home").string());
        setVariable("XDG_CONFIG_HOME", userFolder().string());
        setVariable("XDG_DATA_HOME", dataFolder().string());
        setVariable("XDG_CONFIG_DIRS", machineFolder(0).string() + ":" + machineFolder(1).string());
        setVariable("XDG_RUNTIME_DIR", (root() / "run").string());
    }

    ~ConfigSandbox()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            // A variable that was absent before is removed rather than set to an empty string, so
            // presence checks see the same state as before the sandbox.
            if (it->second.first)
                setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    ConfigSandbox(const ConfigSandbox&) = delete;
    ConfigSandbox& operator=(const ConfigSandbox&) = delete;

    const std::filesystem::path& root() const { return m_folder.path(); }
    std::filesystem::path userFolder() const { return root() / "home/.config"; }
    // The user's data folder, where the desktop's list of recently used files lives.
    std::filesystem::path dataFolder() const { return root() / "home/.local/share"; }
    std::filesystem::path machineFolder(int index) const
    {
        // Index 0 maps to etc1 and index 1 to etc2, the same order they take in XDG_CONFIG_DIRS.
        return root() / ("etc" + std::to_string(index + 1));
    }

    static void writeFile(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        // Creates or truncates the file; a failure to open it is not reported.
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A missing or unreadable file yields an empty string, since the stream reads nothing.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    void setVariable(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        // The flag separates an unset variable from one set to an empty value, which the
        // destructor handles differently.
        m_saved.emplace_back(name, std::make_pair(old != nullptr, std::string(old ? old : "")));
        setenv(name.c_str(), value.c_str(), 1);
    }

    ScratchFolder m_folder;
    // Each entry holds the variable name, whether it existed, and its earlier value.
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_saved;
};

} // namespace OrvaneTests
