// The check before any offer: command line refusal, version file, installed and skipped
// versions, with and without menu mode.
#include "UpdaterFixture.h"

#include <QTcpServer>

namespace {

// Each row is one run that ends without an offer window, and each field drives one step of
// EndsWithoutOffer below.
struct SilentCase
{
    const char* title;
    QStringList arguments;
    bool serverUp;
    QByteArray versionFile; // empty: the server has no version file
    QString installed;
    QString skipped;
    // Stores the skip entry in Machine scope instead of User scope, so a row can check that a
    // machine-wide skip is honoured at start-up too.
    bool skippedMachineWide;
    int exitCode;
    QString message; // empty: no message box
};

// The same failure gives different messages by mode. UnreachableAtStartUp and UnreachableFromMenu
// both end with code 1, but only the "-menu" row expects a message box. A version file padded with
// 100000 spaces gets the same message as an unreachable server.
const SilentCase silentCases[] = {
    {"UnreachableAtStartUp", {"-name", "Orvane"}, false, "2.0\n", "1.9", "", false, 1, ""},
    {"UnreachableFromMenu",
     {"-name", "Orvane", "-menu"},
     false,
     "2.0\n",
     "1.9",
     "",
     false,
     1,
     "Unable to download update information."},
    {"NoVersionFileAtStartUp", {"-name", "Orvane"}, true, "", "1.9", "", false, 1, ""},
    {"BlankVersionFromMenu",
     {"-menu", "-name", "Orvane"},
     true,
     "   \n2.0\n",
     "1.9",
     "",
     false,
     1,
     "Getting update information error"},
    {"BlankVersionAtStartUp", {"-name", "Orvane"}, true, "\n", "1.9", "", false, 1, ""},
    {"PathInVersionFromMenu",
     {"-name", "Orvane", "-menu"},
     true,
     "../../2.0\n",
     "1.9",
     "",
     false,
     1,
     "Getting update information error"},
    {"HugeVersionFileFromMenu",
     {"-name", "Orvane", "-menu"},
     true,
     "2.0\n" + QByteArray(100000, ' '),
     "1.9",
     "",
     false,
     1,
     "Unable to download update information."},
    {"UpToDateFromMenu",
     {"-name", "Orvane", "-menu"},
     true,
     "2.0\n",
     "2.0",
     "",
     false,
     0,
     "You are up to date!"},
    {"UpToDateAtStartUp", {"-name", "Orvane"}, true, "2.0\n", "2.0", "", false, 0, ""},
    {"SkippedAtStartUp", {"-name", "Orvane"}, true, "2.0\n", "1.9", "2.0", false, 0, ""},
    {"SkippedMachineWideAtStartUp", {"-name", "Orvane"}, true, "2.0\n", "1.9", "2.0", true, 0, ""},
};

// Lets googletest print a failing case by its title instead of dumping the struct's bytes.
void PrintTo(const SilentCase& c, std::ostream* out)
{
    *out << c.title;
}

class SilentCheckTest : public UpdaterFixture, public ::testing::WithParamInterface<SilentCase>
{
};

} // namespace

TEST_P(SilentCheckTest, EndsWithoutOffer)
{
    const SilentCase& c = GetParam();
    // The QTcpServer is destroyed at the end of this block, so the port that Download_URL names
    // has nothing listening on it when the updater connects.
    if (!c.serverUp) {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        setSetting(Scope::Trusted, "Update", "Download_URL",
                   QString("http://127.0.0.1:%1/downloads").arg(closed.serverPort()));
    }
    // An empty versionFile skips publish, so the server has nothing to answer with for this
    // product.
    if (!c.versionFile.isEmpty())
        publish("Orvane", c.versionFile, "2.0", "installer");
    setSetting(Scope::User, "Orvane", "Version", c.installed);
    // The skip is a key under Skipped/<name>/<version> with an empty value. The version comes from
    // the row, for example Skipped/Orvane/2.0.
    if (!c.skipped.isEmpty())
        setSetting(c.skippedMachineWide ? Scope::Machine : Scope::User, "Update",
                   "Skipped/Orvane/" + c.skipped, "");

    launch(c.arguments);
    ASSERT_TRUE(waitForExit());

    EXPECT_EQ(*exitCode_, c.exitCode);
    // Either exactly the row's one message or no message box at all.
    EXPECT_EQ(messages_, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_FALSE(shownWindows_.contains("MainWidget"));
    // A menu run may show other windows, but a start-up run must show none at all.
    if (!c.arguments.contains("-menu")) {
        EXPECT_EQ(shownWindows_, QStringList{});
    }
}

// Names each instance after its row's title, for example Cases/SilentCheckTest.UpToDateFromMenu.
INSTANTIATE_TEST_SUITE_P(Cases, SilentCheckTest, ::testing::ValuesIn(silentCases),
                         [](const auto& test) { return std::string(test.param.title); });

using CheckTest = UpdaterFixture;

// "Viewer" is not a name the parser accepts, so the run is refused with code 1 before any request
// reaches the server.
TEST_F(CheckTest, UnknownNameIsRefusedWithoutAsking)
{
    launch({"-name", "Viewer", "-menu"});
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 1);
    EXPECT_EQ(messages_,
              QStringList{"This is internal Zantor Update utility. Don't launch it directly, please."});
    EXPECT_EQ(server_.requests(), QStringList{});
}

// With "-self" alone, the first request is for the updater's own version file. The installer is
// then started with two recorded arguments: its path and "/S".
TEST_F(CheckTest, SelfAloneUpdatesTheUpdaterSilently)
{
    publish("Update", "0.3.0\n", "0.3.0", recordingScript("installer"));
    setSetting(Scope::User, "Update", "Version", "0.2.0");

    launch({"-self"});
    ASSERT_TRUE(waitForExit());

    EXPECT_EQ(*exitCode_, 0);
    EXPECT_EQ(server_.requests().value(0), "GET /downloads/Update.current");
    const QStringList installer = record("installer");
    ASSERT_EQ(installer.size(), 2);
    // Only the last path component is compared, so the folder the installer ran from is not
    // checked here.
    EXPECT_TRUE(installer[0].endsWith(installerPath("Update", "0.3.0").section('/', -1)));
    EXPECT_EQ(installer[1], "/S");
    EXPECT_FALSE(QFile::exists(path("records/self")));
    EXPECT_FALSE(shownWindows_.contains("MainWidget"));
    EXPECT_FALSE(shownWindows_.contains("WaitWidget"));
    EXPECT_EQ(messages_, QStringList{});
}
