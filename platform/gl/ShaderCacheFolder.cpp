#include "platform/gl/ShaderCacheFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Zantor::Platform {

namespace fs = std::filesystem;

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Mesa's own choice: $XDG_CACHE_HOME/mesa_shader_cache, else ~/.cache/mesa_shader_cache with
// the home folder of the account (not $HOME); empty when there is neither.
fs::path mesaCacheFolder()
{
    const std::string cacheHome = variable("XDG_CACHE_HOME");
    if (!cacheHome.empty())
        return fs::path(cacheHome) / "mesa_shader_cache";
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        !*found->pw_dir)
        return {};
    return fs::path(found->pw_dir) / ".cache" / "mesa_shader_cache";
}

// Makes folder, and its parent when missing, as Mesa would (for this user only); true when it
// is then a folder this process writes into. Like Mesa, it makes no folder further up (a home
// folder that does not exist stays missing).
bool madeWritable(const fs::path& folder)
{
    std::error_code error;
    const fs::path parent = folder.parent_path();
    const bool parentMissing = !fs::exists(fs::symlink_status(parent, error));
    if (parentMissing &&
        (!fs::exists(fs::symlink_status(parent.parent_path(), error)) || mkdir(parent.c_str(), 0700) != 0))
        return false;
    if (!fs::exists(fs::symlink_status(folder, error)) && mkdir(folder.c_str(), 0700) != 0)
        return false;
    return fs::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0;
}

// Makes folder when missing; true when it is a real folder (no link) of this user's that only
// this user may enter, so that no one else can plant programs in the cache.
bool isPrivateFolder(const fs::path& folder)
{
    mkdir(folder.c_str(), 0700);
    struct stat facts = {};
    return lstat(folder.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == geteuid() &&
           (facts.st_mode & 0077) == 0 && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::vector<fs::path> privateCandidates()
{
    std::vector<fs::path> candidates;
    const std::string runtime = variable("XDG_RUNTIME_DIR");
    if (!runtime.empty() && fs::path(runtime).is_absolute())
        candidates.push_back(fs::path(runtime) / "orvane-shader-cache");
    const std::string temporary = variable("TMPDIR");
    const fs::path base = !temporary.empty() && fs::path(temporary).is_absolute() ? temporary : "/tmp";
    candidates.push_back(base / ("orvane-shader-cache-" + std::to_string(geteuid())));
    return candidates;
}

} // namespace

void keepShaderCacheWritable()
{
    for (const char* set : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE",
                            "MESA_GLSL_CACHE_DISABLE"}) {
        if (!variable(set).empty())
            return;
    }
    const fs::path own = mesaCacheFolder();
    if (!own.empty() && madeWritable(own))
        return;
    for (const fs::path& candidate : privateCandidates()) {
        if (isPrivateFolder(candidate)) {
            setenv("MESA_SHADER_CACHE_DIR", candidate.c_str(), 1);
            return;
        }
    }
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}

} // namespace Zantor::Platform
