// The Qt side of the platform layer: settings scopes, architecture suffix, process commands.
#include "platform/qt/QtProcessStart.h"
#include "platform/qt/QtSettingsLookup.h"
#include "platform/qt/QtSystemInfo.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace Zantor::Platform;

namespace {

// Points XDG_CONFIG_HOME at scratch/user and XDG_CONFIG_DIRS at site then vendor, so every lookup
// reads only this test's temporary files.
class QtSettingsLookupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.isValid());
        qputenv("XDG_CONFIG_HOME", scratch_.filePath("user").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS",
                (scratch_.filePath("site") + ":" + scratch_.filePath("vendor")).toLocal8Bit());
    }

    // Writes <folder>/Zantor/Update.conf in INI format. The QSettings object is destroyed on
    // return, which writes the value to disk before the lookup reads it.
    void write(const QString& folder, const QString& key, const QString& value)
    {
        QSettings settings(scratch_.filePath(folder + "/Zantor/Update.conf"), QSettings::IniFormat);
        settings.setValue(key, value);
    }

    QTemporaryDir scratch_;
};

} // namespace

// User scope wins, then the XDG folders in their listed order. Version comes from site (1.0), not
// vendor (0.9), and Language is found only in vendor. A missing key returns the given default, or
// an invalid QVariant when no default is given.
TEST_F(QtSettingsLookupTest, UserValueComesFirstThenMachineWideInOrder)
{
    write("user", "Install_Dir", "/home/u/update");
    write("site", "Install_Dir", "/opt/site");
    write("site", "Version", "1.0");
    write("vendor", "Version", "0.9");
    write("vendor", "Language", "ru");

    const QtSettingsLookup lookup("Zantor", "Update");
    EXPECT_EQ(lookup.value("Install_Dir").toString(), "/home/u/update");
    EXPECT_EQ(lookup.value("Version").toString(), "1.0");
    EXPECT_EQ(lookup.value("Language").toString(), "ru");
    EXPECT_EQ(lookup.value("Missing", "fallback").toString(), "fallback");
    EXPECT_FALSE(lookup.value("Missing").isValid());
}

// childKeys lists the user's keys first (2.0, 2.1), then site keys not already present (1.9). The
// duplicate 2.0 appears once, and the Skipped/Update group stays out. setValue wrote only to the
// user file.
TEST_F(QtSettingsLookupTest, ChildKeysJoinAllScopesAndWritesGoToTheUser)
{
    write("site", "Skipped/Orvane/1.9", "");
    write("site", "Skipped/Orvane/2.0", "");
    write("site", "Skipped/Update/0.3", "");
    QtSettingsLookup lookup("Zantor", "Update");
    lookup.setValue("Skipped/Orvane/2.1", QString());
    lookup.setValue("Skipped/Orvane/2.0", QString());

    EXPECT_EQ(lookup.childKeys("Skipped/Orvane"), QStringList({"2.0", "2.1", "1.9"}));
    const QSettings user(scratch_.filePath("user/Zantor/Update.conf"), QSettings::IniFormat);
    EXPECT_EQ(user.allKeys(), QStringList({"Skipped/Orvane/2.0", "Skipped/Orvane/2.1"}));
}

// Only "i386" maps to no suffix; every other listed CPU, 32-bit "arm" included, maps to "(x64)".
TEST(QtSystemInfoTest, OnlyThirtyTwoBitX86HasNoSuffix)
{
    EXPECT_EQ(architectureSuffix("i386"), "");
    for (const char* cpu : {"x86_64", "arm64", "arm", "riscv64"})
        EXPECT_EQ(architectureSuffix(cpu), "(x64)") << cpu;
}

// A non-empty helper becomes the program, with the target path placed before its arguments. An
// empty helper runs the target directly. A path containing a space stays a single argument.
TEST(QtProcessStartTest, ElevationGoesThroughTheHelperWhenThereIsOne)
{
    const QtCommand helped = elevatedCommand("/usr/bin/pkexec", "/tmp/a b/setup", {"/S"});
    EXPECT_EQ(helped.program, "/usr/bin/pkexec");
    EXPECT_EQ(helped.arguments, QStringList({"/tmp/a b/setup", "/S"}));

    const QtCommand plain = elevatedCommand("", "/tmp/a b/setup", {});
    EXPECT_EQ(plain.program, "/tmp/a b/setup");
    EXPECT_EQ(plain.arguments, QStringList{});
}

// No extension is added here, and a trailing slash on the folder is not doubled.
TEST(QtProcessStartTest, ProgramsHaveNoSuffixHere)
{
    EXPECT_EQ(executableName("Update"), "Update");
    EXPECT_EQ(executablePath("/opt/zantor/", "Update"), "/opt/zantor/Update");
    EXPECT_EQ(executablePath("/opt/zantor", "Update"), "/opt/zantor/Update");
}
