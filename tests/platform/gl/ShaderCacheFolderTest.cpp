#include "platform/gl/ShaderCacheFolder.h"

#include "../ReadOnlyFolder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The variables the cache choice reads or writes, cleared for each test and put back after it;
// a fresh temporary folder stands in for the cache home, the runtime and the temporary folder.
class ShaderCacheFolder : public ::testing::Test
{
  protected:
    ShaderCacheFolder()
    {
        for (const char* name : kVariables) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        fs::create_directories(root / "tmp");
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
    }

    ~ShaderCacheFolder() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    static std::string variable(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "<unset>";
    }

    fs::path temporaryCandidate() const
    {
        return root / "tmp" / ("orvane-shader-cache-" + std::to_string(geteuid()));
    }

    static constexpr const char* kVariables[] = {
        "XDG_CACHE_HOME",         "XDG_RUNTIME_DIR",     "TMPDIR",
        "MESA_SHADER_CACHE_DIR",  "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE",
        "MESA_GLSL_CACHE_DISABLE"};
    OrvaneTests::ScratchFolder scratch;
    const fs::path root = scratch.path();
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ShaderCacheFolder, LeavesAWritableCacheAndMesasOwnSettingsAlone)
{
    // A missing cache home in a writable folder is made, as Mesa would.
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    Zantor::Platform::keepShaderCacheWritable();
    EXPECT_TRUE(fs::is_directory(root / "cache" / "mesa_shader_cache"));
    EXPECT_EQ("<unset>", variable("MESA_SHADER_CACHE_DIR"));
    EXPECT_EQ("<unset>", variable("MESA_SHADER_CACHE_DISABLE"));

    setenv("XDG_CACHE_HOME", (root / "file" / "cache").c_str(), 1);
    std::ofstream(root / "file") << "not a folder";
    setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
    Zantor::Platform::keepShaderCacheWritable();
    EXPECT_EQ("<unset>", variable("MESA_SHADER_CACHE_DIR"));
    EXPECT_EQ("false", variable("MESA_SHADER_CACHE_DISABLE"));
}

TEST_F(ShaderCacheFolder, AnUnwritableCacheMovesToAPrivateRuntimeOrTemporaryFolder)
{
    fs::create_directories(root / "readonly");
    const OrvaneTests::ReadOnlyFolder readOnly(root / "readonly");
    ASSERT_TRUE(readOnly.ok());
    std::ofstream(root / "file") << "not a folder";
    fs::create_directories(root / "run");
    chmod((root / "run").c_str(), 0700);
    const struct
    {
        fs::path cacheHome;
        bool runtime;
        fs::path expected;
    } cases[] = {
        {root / "readonly", true, root / "run" / "orvane-shader-cache"},
        {root / "readonly" / "cache", false, temporaryCandidate()},
        {root / "file" / "cache", true, root / "run" / "orvane-shader-cache"},
        // No folder is made further up than the cache home, as with Mesa.
        {root / "missing" / "cache", true, root / "run" / "orvane-shader-cache"},
    };
    for (const auto& c : cases) {
        setenv("XDG_CACHE_HOME", c.cacheHome.c_str(), 1);
        if (c.runtime)
            setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        unsetenv("MESA_SHADER_CACHE_DIR");
        Zantor::Platform::keepShaderCacheWritable();
        EXPECT_EQ(c.expected.string(), variable("MESA_SHADER_CACHE_DIR")) << c.cacheHome;
        struct stat facts = {};
        ASSERT_EQ(0, stat(c.expected.c_str(), &facts)) << c.cacheHome;
        EXPECT_EQ(0700u, facts.st_mode & 0777u) << c.cacheHome;
        EXPECT_EQ("<unset>", variable("MESA_SHADER_CACHE_DISABLE")) << c.cacheHome;
    }
    EXPECT_FALSE(fs::exists(root / "missing"));
}

// A folder in the shared temporary folder that someone else could have made or could enter
// would let them plant programs in the cache: the cache is turned off instead, which also keeps
// Mesa from complaining on standard error.
TEST_F(ShaderCacheFolder, RefusesTemporaryFoldersOthersCouldReach)
{
    std::ofstream(root / "file") << "not a folder";
    setenv("XDG_CACHE_HOME", (root / "file" / "cache").c_str(), 1);
    fs::create_directories(root / "elsewhere");
    chmod((root / "elsewhere").c_str(), 0700);
    for (const bool link : {true, false}) {
        std::error_code ignored;
        fs::remove_all(temporaryCandidate(), ignored);
        if (link) {
            fs::create_directory_symlink(root / "elsewhere", temporaryCandidate());
        } else {
            fs::create_directory(temporaryCandidate());
            chmod(temporaryCandidate().c_str(), 0755);
        }
        unsetenv("MESA_SHADER_CACHE_DISABLE");
        Zantor::Platform::keepShaderCacheWritable();
        EXPECT_EQ("<unset>", variable("MESA_SHADER_CACHE_DIR")) << link;
        EXPECT_EQ("true", variable("MESA_SHADER_CACHE_DISABLE")) << link;
    }
}

} // namespace
