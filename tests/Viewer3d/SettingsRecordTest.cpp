/*
 * Tests SettingsRecord by itself: its defaults and key names, the file it writes, and loading from
 * a machine-wide file overlaid by a per-user one. It also covers damaged files, unreadable values
 * and failed saves. Each test starts from an empty ConfigSandbox; userFile and machineFile are the
 * two places load reads, and user values win. A record is made, optionally preset, then load or
 * save is called with the program name. Keys missing from a file keep what the record already
 * held.
 */
#include "Viewer3d/Utils/Settings/SettingsRecord.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/platform/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Zantor::Viewer3d::Utils::Settings;
using OrvaneTests::ConfigSandbox;

namespace {

// One number setting: its key, the name keyName must return, and its default.
struct Expected
{
    SettingKey key;
    const char* name;
    int number;
};

// In the order save writes them, without the two text settings PanesPerspective and RecentFiles.
const Expected numberSettings[] = {
    {SettingKey::SurfClrR, "SurfClrR", 24},
    {SettingKey::SurfClrG, "SurfClrG", 111},
    {SettingKey::SurfClrB, "SurfClrB", 173},
    {SettingKey::AopSizeX, "AopSizeX", 100},
    {SettingKey::AopSizeY, "AopSizeY", 100},
    {SettingKey::AopEdgeQuality, "AopEdgeQuality", 80},
    {SettingKey::Locale, "Locale", 0},
    {SettingKey::NumSimpleRenderVerts, "NumSimpleRenderVerts", 50000},
    {SettingKey::LanguageChange, "LanguageChange", 0},
    {SettingKey::OpenFileInExistInstance, "OpenFileInExistInstance", 1},
    {SettingKey::UseRotationCenter, "UseRotationCenter", 1},
    {SettingKey::MoveToOrigin, "MoveToOrigin", 1},
    {SettingKey::AopInterpolateHoles, "AopInterpolateHoles", 0},
    {SettingKey::AopCutEdges, "AopCutEdges", 0},
    {SettingKey::RenderSurfacesInUniqueColors, "RenderSurfacesInUniqueColors", 1},
    {SettingKey::WindowLeft, "WindowLeft", 0},
    {SettingKey::WindowTop, "WindowTop", 0},
    {SettingKey::WindowWidth, "WindowWidth", 0},
    {SettingKey::WindowHeight, "WindowHeight", 0},
    {SettingKey::WindowMaximized, "WindowMaximized", 0},
    {SettingKey::EditHistoryMiB, "EditHistoryMiB", 1024},
};

class SettingsRecordTest : public testing::Test
{
  protected:
    std::filesystem::path userFile() const { return sandbox.userFolder() / "Zantor Group/Orvane.conf"; }
    std::filesystem::path machineFile() const
    {
        return sandbox.machineFolder(0) / "Zantor Group/Orvane.conf";
    }

    ConfigSandbox sandbox;
};

TEST_F(SettingsRecordTest, StartsWithTheDefaults)
{
    const SettingsRecord record;
    for (const Expected& expected : numberSettings) {
        EXPECT_STREQ(SettingsRecord::keyName(expected.key), expected.name);
        EXPECT_EQ(record.number(expected.key), expected.number) << expected.name;
    }
    EXPECT_STREQ(SettingsRecord::keyName(SettingKey::PanesPerspective), "PanesPerspective");
    EXPECT_EQ(record.text(SettingKey::PanesPerspective), "");
    EXPECT_STREQ(SettingsRecord::keyName(SettingKey::RecentFiles), "RecentFiles");
    EXPECT_EQ(record.text(SettingKey::RecentFiles), "");
}

// With no file present, save writes every key, even empty text ones, under one header.
TEST_F(SettingsRecordTest, FirstSaveWritesAllValuesInOrder)
{
    SettingsRecord record;
    record.save("Orvane");
    EXPECT_EQ(ConfigSandbox::readFile(userFile()),
              "[Settings]\nSurfClrR=24\nSurfClrG=111\nSurfClrB=173\nAopSizeX=100\nAopSizeY=100\n"
              "AopEdgeQuality=80\nLocale=0\nNumSimpleRenderVerts=50000\nPanesPerspective=\nLanguageChange=0\n"
              "OpenFileInExistInstance=1\nUseRotationCenter=1\nMoveToOrigin=1\nAopInterpolateHoles=0\n"
              "AopCutEdges=0\nRenderSurfacesInUniqueColors=1\nWindowLeft=0\nWindowTop=0\nWindowWidth=0\n"
              "WindowHeight=0\nWindowMaximized=0\nRecentFiles=\nEditHistoryMiB=1024\n");
}

TEST_F(SettingsRecordTest, ValuesRoundTripThroughTheFile)
{
    SettingsRecord saved;
    int value = 1000;
    // Numbers from 1001 upward are all distinct, so a value read into the wrong key would show.
    for (const Expected& expected : numberSettings)
        saved.setNumber(expected.key, ++value);
    saved.setText(SettingKey::PanesPerspective,
                  "layout2|name=3d view;caption=;state=768|dock_size(5,0,0)=22|");
    // Paths a line, with the characters a path may hold.
    saved.setText(
        SettingKey::RecentFiles,
        wxString::FromUTF8("/home/u/scan \"a\";b=c.ply\n/home/u/\\tab\there #1.obj\n/home/u/Ёлка.stl"));
    saved.save("Orvane");

    SettingsRecord loaded;
    loaded.load("Orvane");
    for (const Expected& expected : numberSettings)
        EXPECT_EQ(loaded.number(expected.key), saved.number(expected.key)) << expected.name;
    EXPECT_EQ(loaded.text(SettingKey::PanesPerspective), saved.text(SettingKey::PanesPerspective));
    EXPECT_EQ(loaded.text(SettingKey::RecentFiles), saved.text(SettingKey::RecentFiles));
}

// Only SurfClrG is in the file; AopCutEdges and the text keep their presets, and SurfClrR keeps
// its default 24.
TEST_F(SettingsRecordTest, MissingValuesKeepTheirCurrentValues)
{
    ConfigSandbox::writeFile(userFile(), "[Settings]\nSurfClrG=5\n");
    SettingsRecord record;
    record.setNumber(SettingKey::AopCutEdges, 9);
    record.setText(SettingKey::PanesPerspective, "kept");
    record.load("Orvane");
    EXPECT_EQ(record.number(SettingKey::SurfClrG), 5);
    EXPECT_EQ(record.number(SettingKey::AopCutEdges), 9);
    EXPECT_EQ(record.text(SettingKey::PanesPerspective), "kept");
    EXPECT_EQ(record.number(SettingKey::SurfClrR), 24);
}

// Locale comes from the machine file because the user file lacks it, while the user's
// MoveToOrigin=1 overrides the machine's 0.
TEST_F(SettingsRecordTest, MachineWideValueIsUsedUntilTheUserHasOne)
{
    ConfigSandbox::writeFile(machineFile(), "[Settings]\nLocale=156\nMoveToOrigin=0\n");
    ConfigSandbox::writeFile(userFile(), "[Settings]\nMoveToOrigin=1\n");
    SettingsRecord record;
    record.load("Orvane");
    EXPECT_EQ(record.number(SettingKey::Locale), 156);
    EXPECT_EQ(record.number(SettingKey::MoveToOrigin), 1);

    record.save("Orvane");
    // 156 still loads without the machine file, so save wrote the merged value into the user file.
    std::filesystem::remove(machineFile());
    SettingsRecord reloaded;
    reloaded.load("Orvane");
    EXPECT_EQ(reloaded.number(SettingKey::Locale), 156);
}

TEST_F(SettingsRecordTest, UnreadableValueTakesItsDefaultAndTheOthersLoad)
{
    // A word, and a number too large for an int.
    const std::string unreadable[] = {
        "[Settings]\nSurfClrR=200\nLocale=Russian\nMoveToOrigin=0\n",
        "[Settings]\nSurfClrR=200\nLocale=99999999999999\nMoveToOrigin=0\n",
    };
    for (const std::string& text : unreadable) {
        ConfigSandbox::writeFile(userFile(), text);
        SettingsRecord record;
        record.setNumber(SettingKey::Locale, 58);
        record.setNumber(SettingKey::SurfClrB, 7);
        // load throws, Locale falls back to its default 0 rather than keeping 58, and the keys
        // around it still load; SurfClrB, absent from the file, keeps 7.
        EXPECT_THROW(record.load("Orvane"), std::runtime_error) << text;
        EXPECT_EQ(record.number(SettingKey::Locale), 0) << text;
        EXPECT_EQ(record.number(SettingKey::SurfClrR), 200) << text;
        EXPECT_EQ(record.number(SettingKey::MoveToOrigin), 0) << text;
        EXPECT_EQ(record.number(SettingKey::SurfClrB), 7) << text;
    }
}

// A file not in the settings format, or one with any line that is not key=value, is ignored whole:
// even its valid Locale=156 is not applied.
TEST_F(SettingsRecordTest, DamagedFileIsSkippedAsAWhole)
{
    const std::string damaged[] = {
        "\x7f"
        "ELF\x02\x01\x01",
        "[Settings]\nLocale=156\nthis is not a setting\n",
    };
    for (const std::string& text : damaged) {
        ConfigSandbox::writeFile(userFile(), text);
        std::filesystem::remove(machineFile());
        SettingsRecord record;
        record.setNumber(SettingKey::SurfClrB, 7);
        EXPECT_THROW(record.load("Orvane"), std::runtime_error) << text;
        EXPECT_EQ(record.number(SettingKey::SurfClrB), 7);
        EXPECT_EQ(record.number(SettingKey::Locale), 0);

        ConfigSandbox::writeFile(userFile(), "[Settings]\nSurfClrR=200\n");
        // The damage now sits in the machine file; the user file still loads.
        ConfigSandbox::writeFile(machineFile(), text);
        SettingsRecord withUserValues;
        EXPECT_THROW(withUserValues.load("Orvane"), std::runtime_error) << text;
        EXPECT_EQ(withUserValues.number(SettingKey::SurfClrR), 200);
        EXPECT_EQ(withUserValues.number(SettingKey::Locale), 0);
    }
}

// A record whose load threw can still save, and the new file loads cleanly.
TEST_F(SettingsRecordTest, SaveAfterDamageWritesAGoodFile)
{
    ConfigSandbox::writeFile(userFile(), "garbage\n");
    SettingsRecord record;
    EXPECT_THROW(record.load("Orvane"), std::runtime_error);
    record.setNumber(SettingKey::Locale, 58);
    record.save("Orvane");
    SettingsRecord reloaded;
    reloaded.load("Orvane");
    EXPECT_EQ(reloaded.number(SettingKey::Locale), 58);
}

TEST_F(SettingsRecordTest, SaveOnAFullDiskThrowsAndKeepsThePreviousFile)
{
    SettingsRecord record;
    record.setNumber(SettingKey::Locale, 156);
    record.save("Orvane");
    const std::string before = ConfigSandbox::readFile(userFile());

    // 8192 characters cannot fit under the 1024-byte limit below, so the save must fail and leave
    // the earlier file intact.
    record.setText(SettingKey::PanesPerspective, std::string(8192, 'p'));
    {
        OrvaneTests::FileSizeLimit limit(1024);
        EXPECT_THROW(record.save("Orvane"), std::runtime_error);
    }
    EXPECT_EQ(ConfigSandbox::readFile(userFile()), before);
}

// readLocale checks the user file first, then the machine file, and returns 0 when neither holds a
// Locale. An unreadable user value gives 0, not the machine's 58. A damaged user file is passed
// over, so 58 applies. A damaged machine file does not hide the user's 156.
TEST_F(SettingsRecordTest, LocaleIsReadOnItsOwn)
{
    EXPECT_EQ(SettingsRecord::readLocale("Orvane"), 0);
    ConfigSandbox::writeFile(machineFile(), "[Settings]\nLocale=58\n");
    EXPECT_EQ(SettingsRecord::readLocale("Orvane"), 58);
    ConfigSandbox::writeFile(userFile(), "[Settings]\nLocale=156\n");
    EXPECT_EQ(SettingsRecord::readLocale("Orvane"), 156);
    ConfigSandbox::writeFile(userFile(), "[Settings]\nLocale=x\n");
    EXPECT_EQ(SettingsRecord::readLocale("Orvane"), 0);
    ConfigSandbox::writeFile(userFile(), "[Settings\n");
    EXPECT_EQ(SettingsRecord::readLocale("Orvane"), 58);
    ConfigSandbox::writeFile(userFile(), "[Settings]\nLocale=156\n");
    ConfigSandbox::writeFile(machineFile(), "[Settings\n");
    EXPECT_EQ(SettingsRecord::readLocale("Orvane"), 156);
}

} // namespace
