/*
 * Tests updaterProgram, which finds an executable named Update inside the Install_Dir set under
 * [General] in Zantor/Update.conf. It falls back on the machine-wide config folders when the
 * user's file gives no Install_Dir. The fixture's sandbox gives each test fresh XDG folders, and
 * makeProgram places a shell script named Update in a folder of the given name. writeSettings puts
 * the settings file into a chosen config folder. Any unusable setting or program must yield an
 * empty path.
 */
#include "platform/wx/UpdaterLocation.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

using OrvaneTests::ConfigSandbox;
using Zantor::Platform::updaterProgram;

namespace {

class UpdaterLocationTest : public testing::Test
{
  protected:
    std::filesystem::path makeProgram(const std::string& folderName)
    {
        const auto program = sandbox.root() / folderName / "Update";
        ConfigSandbox::writeFile(program, "#!/bin/sh\n");
        // owner_all includes the execute permission, which the last test removes to show
        // updaterProgram requires it.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    static void writeSettings(const std::filesystem::path& configFolder, const std::string& text)
    {
        ConfigSandbox::writeFile(configFolder / "Zantor/Update.conf", text);
    }

    // The sandbox is built afresh for each test, so the XDG variables point into a new empty
    // folder every time.
    ConfigSandbox sandbox;
};

TEST_F(UpdaterLocationTest, NoSettingsMeansNoUpdater)
{
    EXPECT_TRUE(updaterProgram().empty());
}

TEST_F(UpdaterLocationTest, UsersInstallFolderIsUsed)
{
    const auto program = makeProgram("Zantor Update");
    writeSettings(sandbox.userFolder(), "[General]\nInstall_Dir=" + program.parent_path().string() + "\n");
    EXPECT_EQ(updaterProgram(), wxString(program.string()));
}

// The updater's settings library quotes values holding ';' or ','.
TEST_F(UpdaterLocationTest, QuotedInstallFolderIsUnquoted)
{
    const auto program = makeProgram("Zantor Update;v1,2");
    writeSettings(sandbox.userFolder(),
                  "[General]\nInstall_Dir=\"" + program.parent_path().string() + "\"\n");
    EXPECT_EQ(updaterProgram(), wxString(program.string()));
}

TEST_F(UpdaterLocationTest, MachineWideInstallFolderIsTheFallBack)
{
    const auto program = makeProgram("opt/update");
    // machineFolder(1) is etc2, the second entry of XDG_CONFIG_DIRS, and etc1 holds no file, so
    // the lookup must move past an empty first folder.
    writeSettings(sandbox.machineFolder(1),
                  "[General]\nInstall_Dir=" + program.parent_path().string() + "\n");
    // A user file that exists but lacks Install_Dir must not hide the machine-wide value.
    writeSettings(sandbox.userFolder(), "[General]\nSkipVersion=2.0\n");
    EXPECT_EQ(updaterProgram(), wxString(program.string()));
}

TEST_F(UpdaterLocationTest, UnusableSettingsMeanNoUpdater)
{
    const auto program = makeProgram("update");
    const std::string folder = program.parent_path().string();
    // The cases, in order: an empty value, a folder that does not exist, a folder with no Update
    // in it, the key under the wrong group, and a line with no '='.
    const std::string cases[] = {
        "[General]\nInstall_Dir=\n",
        "[General]\nInstall_Dir=" + folder + "/missing\n",
        "[General]\nInstall_Dir=" + sandbox.root().string() + "\n",
        "[Other]\nInstall_Dir=" + folder + "\n",
        "Install_Dir " + folder + "\n",
    };
    for (const std::string& text : cases) {
        // Each case overwrites the same user file, so no earlier case lingers into the next.
        writeSettings(sandbox.userFolder(), text);
        EXPECT_TRUE(updaterProgram().empty()) << text;
    }
}

TEST_F(UpdaterLocationTest, ProgramThatIsAFolderOrNotExecutableIsIgnored)
{
    // An Update that is a folder must not count as a program, even though folders carry execute
    // permission.
    std::filesystem::create_directories(sandbox.root() / "a/Update");
    writeSettings(sandbox.userFolder(), "[General]\nInstall_Dir=" + (sandbox.root() / "a").string() + "\n");
    EXPECT_TRUE(updaterProgram().empty());

    const auto program = makeProgram("b");
    // Read and write only, with no execute bit.
    std::filesystem::permissions(program,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    writeSettings(sandbox.userFolder(), "[General]\nInstall_Dir=" + program.parent_path().string() + "\n");
    EXPECT_TRUE(updaterProgram().empty());
}

} // namespace
