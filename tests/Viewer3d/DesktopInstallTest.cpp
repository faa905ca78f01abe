#include "tests/Viewer3d/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Installs the build into a fresh folder, as a packager would.
class DesktopInstallTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orvane-install-XXXXXX").string();
        prefix = mkdtemp(pattern.data());
        const fs::path build = fs::path(OrvaneTests::runtimeFolder()).parent_path();
        const std::string command = "cmake --install \"" + build.string() + "\" --prefix \"" +
                                    prefix.string() + "\" > \"" + (prefix / "install.log").string() +
                                    "\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << readText(prefix / "install.log");
    }

    void TearDown() override { fs::remove_all(prefix); }

    fs::path prefix;
};

TEST_F(DesktopInstallTest, ProgramMenuEntryIconAndSurfaceTypesAreInstalled)
{
    EXPECT_TRUE(fs::exists(prefix / "lib/orvane/Orvane"));
    EXPECT_TRUE(fs::is_directory(prefix / "lib/orvane/Resources/Locale"));
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/32x32/apps/orvane.png"));

    const std::string entry = readText(prefix / "share/applications/orvane.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Orvane\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=/"), std::string::npos);
    EXPECT_NE(entry.find("/orvane/Orvane %F\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=orvane\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=model/x-ply;model/stl;model/obj;model/vrml;\n"), std::string::npos);

    const std::string types = readText(prefix / "share/mime/packages/orvane.xml");
    for (const char* pattern : {"*.ply", "*.stl", "*.obj", "*.wrl"})
        EXPECT_NE(types.find(std::string("<glob pattern=\"") + pattern + "\"/>"), std::string::npos)
            << pattern;
}

} // namespace
