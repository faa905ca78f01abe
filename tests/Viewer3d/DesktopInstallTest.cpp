/*
 * Installs the built tree into a scratch prefix with cmake --install before each test, then checks
 * what landed there: the program, its locale folder, the icon, the desktop entry, the MIME package
 * and the thumbnailer entry. keysOf parses the key files so that the two entries can be compared
 * key by key. One test runs the installed thumbnailer with no display to show it writes a picture.
 * The build tree is taken as the parent of the runtime folder.
 */
#include "tests/Viewer3d/RuntimeFolder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads the whole file through the stream buffer; an unreadable file gives an empty string, so
// later find calls report npos instead of failing here.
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
        const fs::path build = fs::path(OrvaneTests::runtimeFolder()).parent_path();
        // Both output streams go to install.log inside the prefix, so a failed install can print
        // that log in the assertion message; the quotes keep paths with spaces whole.
        const std::string command = "cmake --install \"" + build.string() + "\" --prefix \"" +
                                    prefix.string() + "\" > \"" + (prefix / "install.log").string() +
                                    "\" 2>&1";
        // An ASSERT in SetUp stops the test body from running when the install fails.
        ASSERT_EQ(std::system(command.c_str()), 0) << readText(prefix / "install.log");
    }

    // Declared before prefix: members initialise in declaration order, so prefix can bind to
    // folder.path(), and it stays valid as long as the fixture lives.
    OrvaneTests::ScratchFolder folder{"orvane-install"};
    const fs::path& prefix = folder.path();
};

TEST_F(DesktopInstallTest, ProgramMenuEntryIconAndSurfaceTypesAreInstalled)
{
    EXPECT_TRUE(fs::exists(prefix / "lib/orvane/Orvane"));
    EXPECT_TRUE(fs::is_directory(prefix / "lib/orvane/Resources/Locale"));
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/32x32/apps/orvane.png"));

    const std::string entry = readText(prefix / "share/applications/orvane.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Orvane\n"), std::string::npos);
    // Exec is only required to start with an absolute path and to end with the program and %F, so
    // any install prefix passes here.
    EXPECT_NE(entry.find("\nExec=/"), std::string::npos);
    EXPECT_NE(entry.find("/orvane/Orvane %F\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=orvane\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=model/x-ply;model/stl;model/obj;model/vrml;\n"), std::string::npos);

    const std::string types = readText(prefix / "share/mime/packages/orvane.xml");
    // The pattern is streamed into the failure message so that the missing glob is named.
    for (const char* pattern : {"*.ply", "*.stl", "*.obj", "*.wrl"})
        EXPECT_NE(types.find(std::string("<glob pattern=\"") + pattern + "\"/>"), std::string::npos)
            << pattern;
}

// The keys of a one-group key file, after checking its group header and that no key repeats.
std::map<std::string, std::string> keysOf(const std::string& text, const std::string& group)
{
    // The key is the text before the first '=', so a value may itself contain '='. Blank lines and
    // '#' lines are skipped, and failures use EXPECT so parsing carries on.
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    EXPECT_TRUE(std::getline(in, line) && line == "[" + group + "]") << line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t equals = line.find('=');
        EXPECT_NE(equals, std::string::npos) << line;
        const std::string key = line.substr(0, equals);
        // emplace returns false for a key already present; that flags the duplicate and keeps its
        // first value.
        EXPECT_TRUE(keys.emplace(key, line.substr(equals + 1)).second) << "repeated " << key;
    }
    return keys;
}

TEST_F(DesktopInstallTest, ThumbnailerEntryNamesTheInstalledProgramAndTheSurfaceTypes)
{
    const auto entry =
        keysOf(readText(prefix / "share/thumbnailers/orvane.thumbnailer"), "Thumbnailer Entry");
    const auto desktop = keysOf(readText(prefix / "share/applications/orvane.desktop"), "Desktop Entry");
    // Exactly three keys are allowed, so any key beyond TryExec, Exec and MimeType fails the test.
    ASSERT_EQ(entry.size(), 3u);
    const fs::path program = entry.at("TryExec");
    EXPECT_TRUE(program.is_absolute()) << program;
    EXPECT_EQ(program.filename(), "orvane-thumbnailer");
    EXPECT_EQ(entry.at("Exec"), program.string() + " -s %s %i %o");
    // The thumbnailer must claim exactly the same MIME list as the desktop entry.
    EXPECT_EQ(entry.at("MimeType"), desktop.at("MimeType"));

    // The installed program makes a thumbnail the way the entry calls it, with no display.
    const fs::path installed = prefix / "bin" / program.filename();
    ASSERT_TRUE(fs::exists(installed));
    const fs::path sample = fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "resources/samples/scan_sample.ply";
    // The thumbnailer draws through the GL driver, which the leak check cannot name (see
    // tests/cli/ProgramRun.h).
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" \"" +
        installed.string() + "\" -s 48 \"" + sample.string() + "\" \"" + (prefix / "thumbnail.png").string() +
        "\"";
    // The command unsets both display variables, so the thumbnailer must render headless. It keeps
    // any existing ASAN_OPTIONS, adds only detect_leaks=0, and asks for size 48 the way the
    // entry's -s %s would.
    EXPECT_EQ(std::system(command.c_str()), 0);
    // file_size throws when the picture is missing, and gtest reports that as a failure of this
    // test.
    EXPECT_GT(fs::file_size(prefix / "thumbnail.png"), 0u);
    EXPECT_TRUE(fs::exists(prefix / "bin/orvane-render"));
}

// The entries name the programs under the prefix given to the install, whatever prefix the build
// was configured with.
TEST_F(DesktopInstallTest, EntriesNameTheProgramsUnderTheInstallPrefix)
{
    const auto desktop = keysOf(readText(prefix / "share/applications/orvane.desktop"), "Desktop Entry");
    const auto thumbnailer =
        keysOf(readText(prefix / "share/thumbnailers/orvane.thumbnailer"), "Thumbnailer Entry");
    // The expected paths are built from the prefix given to the install, so entries that hold the
    // configured prefix fail.
    const fs::path program = prefix / "lib/orvane/Orvane";
    const fs::path thumbnails = prefix / "bin/orvane-thumbnailer";
    // Each row holds a key name, the value read and the value expected. The key is streamed on
    // failure, and two rows share "Exec", one from each entry.
    const struct
    {
        const char* key;
        std::string value;
        std::string expected;
    } lines[] = {
        {"Exec", desktop.at("Exec"), program.string() + " %F"},
        {"TryExec", thumbnailer.at("TryExec"), thumbnails.string()},
        {"Exec", thumbnailer.at("Exec"), thumbnails.string() + " -s %s %i %o"},
    };
    for (const auto& line : lines)
        EXPECT_EQ(line.value, line.expected) << line.key;
    EXPECT_TRUE(fs::exists(program));
    EXPECT_TRUE(fs::exists(thumbnails));
}

} // namespace
