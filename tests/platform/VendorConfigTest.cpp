/*
 * Tests VendorConfig, which reads Zantor Group/Orvane.conf from the user's config folder, layered
 * over the same file in each XDG_CONFIG_DIRS folder. It writes only the user's file, and only when
 * save is called. The fixture's userFile and machineFile give the paths the tests seed or check.
 * loadProblem stays empty on a clean load. The parameterized cases show that a damaged user file
 * is ignored whole while machine-wide values still read, and that save then replaces it.
 */
#include "platform/wx/VendorConfig.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <stdexcept>

using OrvaneTests::ConfigSandbox;
using Zantor::Platform::VendorConfig;

namespace {

class VendorConfigTest : public testing::Test
{
  protected:
    std::filesystem::path userFile() const { return sandbox.userFolder() / "Zantor Group/Orvane.conf"; }
    std::filesystem::path machineFile(int index) const
    {
        return sandbox.machineFolder(index) / "Zantor Group/Orvane.conf";
    }

    ConfigSandbox sandbox;
};

TEST_F(VendorConfigTest, SavedValuesComeBackFromTheUsersFile)
{
    {
        VendorConfig config("Orvane", "Zantor Group");
        EXPECT_EQ(config.userFilePath(), wxString(userFile().string()));
        config.Write("/Settings/Locale", 156L);
        // The value mixes '|', ';', '=', '$' and double quotes to check that it comes back
        // unchanged.
        config.Write("/Settings/PanesPerspective", "layout2|name=3d view;caption=$HOME \"x\"");
        config.save();
    }
    // The earlier instance ended at the closing brace, so this one must get the values from the
    // file on disk.
    VendorConfig config("Orvane", "Zantor Group");
    EXPECT_TRUE(config.loadProblem().empty());
    EXPECT_EQ(config.ReadLong("/Settings/Locale", 0), 156);
    EXPECT_EQ(config.Read("/Settings/PanesPerspective", ""), "layout2|name=3d view;caption=$HOME \"x\"");
}

TEST_F(VendorConfigTest, NothingIsWrittenWithoutSave)
{
    {
        VendorConfig config("Orvane", "Zantor Group");
        config.Write("/Settings/Locale", 58L);
    }
    // Write alone changes only memory, so the file must not exist without a save.
    EXPECT_FALSE(std::filesystem::exists(userFile()));
}

TEST_F(VendorConfigTest, MachineWideValueFillsWhatTheUserLacks)
{
    ConfigSandbox::writeFile(machineFile(1), "[Settings]\nLocale=156\nMoveToOrigin=0\n");
    ConfigSandbox::writeFile(userFile(), "[Settings]\nMoveToOrigin=1\n");

    VendorConfig config("Orvane", "Zantor Group");
    EXPECT_EQ(config.ReadLong("/Settings/Locale", 0), 156);
    // The user's MoveToOrigin=1 overrides the machine-wide 0. Locale, absent from the user's file,
    // comes from the machine-wide file.
    EXPECT_EQ(config.ReadLong("/Settings/MoveToOrigin", -1), 1);
}

TEST_F(VendorConfigTest, FirstMachineWideFolderWins)
{
    ConfigSandbox::writeFile(machineFile(0), "[Settings]\nLocale=58\n");
    ConfigSandbox::writeFile(machineFile(1), "[Settings]\nLocale=156\n");

    VendorConfig config("Orvane", "Zantor Group");
    // etc1 is listed first in XDG_CONFIG_DIRS, so its 58 beats etc2's 156.
    EXPECT_EQ(config.ReadLong("/Settings/Locale", 0), 58);
}

// One damaged user file: a label used in test names and output, and its raw bytes.
struct DamagedFile
{
    const char* what;
    std::string bytes;
};

// Lets gtest print a case by its label instead of dumping its raw bytes.
std::ostream& operator<<(std::ostream& out, const DamagedFile& file)
{
    return out << file.what;
}

class DamagedUserFileTest : public VendorConfigTest, public testing::WithParamInterface<DamagedFile>
{
};

TEST_P(DamagedUserFileTest, IsReportedSkippedAndReplacedBySave)
{
    ConfigSandbox::writeFile(machineFile(0), "[Settings]\nAopSizeX=7\n");
    ConfigSandbox::writeFile(userFile(), GetParam().bytes);
    {
        VendorConfig config("Orvane", "Zantor Group");
        EXPECT_FALSE(config.loadProblem().empty());
        // Even in cases whose bytes hold Locale=156, no entry must appear, so the whole file is
        // dropped rather than read up to the damage.
        EXPECT_FALSE(config.HasEntry("/Settings/Locale"));
        // The machine-wide value still reads, so only the damaged file is skipped.
        EXPECT_EQ(config.ReadLong("/Settings/AopSizeX", 0), 7);
        config.Write("/Settings/Locale", 58L);
        config.save();
    }
    VendorConfig config("Orvane", "Zantor Group");
    EXPECT_TRUE(config.loadProblem().empty());
    // The save replaced the damaged file with clean contents, which this instance loads without a
    // problem.
    EXPECT_EQ(config.ReadLong("/Settings/Locale", 0), 58);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedUserFileTest,
    testing::Values(DamagedFile{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                    DamagedFile{"not utf8", "[Settings]\nLocale=1\xff\xfe\n"},
                    DamagedFile{"line without value", "[Settings]\nLocale=156\ngarbage\n"},
                    DamagedFile{"open group", "[Settings\nLocale=156\n"},
                    DamagedFile{"text after group", "[Settings] Locale=156\n"},
                    DamagedFile{"empty key", "[Settings]\n=156\n"}),
    [](const testing::TestParamInfo<DamagedFile>& test) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'; for example, "not utf8" becomes not_utf8.
        std::string name = test.param.what;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(VendorConfigTest, UsersFileThatIsAFolderIsReported)
{
    std::filesystem::create_directories(userFile());
    VendorConfig config("Orvane", "Zantor Group");
    EXPECT_FALSE(config.loadProblem().empty());
    // A folder at the file's path cannot be replaced by a file, so save must throw.
    EXPECT_THROW(config.save(), std::runtime_error);
}

TEST_F(VendorConfigTest, DamagedMachineWideFileIsReportedAndUserValuesStay)
{
    // Text with no group and no '=' counts as damage in the machine-wide file.
    ConfigSandbox::writeFile(machineFile(0), "nonsense\n");
    ConfigSandbox::writeFile(userFile(), "[Settings]\nLocale=58\n");

    VendorConfig config("Orvane", "Zantor Group");
    EXPECT_FALSE(config.loadProblem().empty());
    EXPECT_EQ(config.ReadLong("/Settings/Locale", 0), 58);
}

TEST_F(VendorConfigTest, CommentsAndBlankLinesAreNoDamage)
{
    // Lines starting with '#' or ';', blank lines, a comment after a group header, spaces around
    // '=' and CRLF line ends must all parse cleanly.
    ConfigSandbox::writeFile(userFile(),
                             "# written by hand\n\n; old style\n[Settings] # main\r\nLocale = 156\r\n");
    VendorConfig config("Orvane", "Zantor Group");
    EXPECT_TRUE(config.loadProblem().empty());
    EXPECT_EQ(config.ReadLong("/Settings/Locale", 0), 156);
}

} // namespace
