// Installing from the offer window: the download, its signature, cancel, failures and the
// start of the updater's own update and of the installer.
#include "UpdaterFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

QProgressDialog* progressDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

using DownloadTest = UpdaterFixture;

const QString notInstalled = "The update was not installed.";
const QString refused = "The update's signature could not be verified. Nothing was installed.";

TEST_F(DownloadTest, VerifiedInstallerRunsAfterTheUpdatersOwnUpdateAndIsRemoved)
{
    publish("Orvane", "2.0\n", "2.0", recordingScript("installer"));
    launch({"-name", "Orvane", "-menu"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 0);
    EXPECT_EQ(messages_, QStringList{});

    EXPECT_EQ(record("self"), QStringList({path("install/Update"), "-self"}));
    const QStringList started = record("installer");
    ASSERT_EQ(started.size(), 1) << "no arguments outside self mode";
    // The elevated side ran its own copy, in a folder of its own.
    const QFileInfo file(started[0]);
    EXPECT_EQ(file.fileName(), installerPath("Orvane", "2.0").section('/', -1));
    EXPECT_EQ(file.absolutePath().section('/', 0, -2), path("tmp"));
    EXPECT_TRUE(file.absolutePath().section('/', -1).startsWith("Update-install-"));
    EXPECT_EQ(leftDownloads(), QStringList{});
}

namespace {

struct ElevationCase
{
    const char* title;
    // The elevation helper's script; "{swap}" stands for a file holding another program.
    const char* helper;
    int exitCode;
    bool installerRuns;
};

const ElevationCase elevationCases[] = {
    {"Accepted", "exec \"$@\"\n", 0, true},
    {"Dismissed", "exit 126\n", 1, false},
    // Whatever can write the user's temporary folder replaces the checked installer before
    // the elevated side runs ($3 is the installer's path).
    {"InstallerReplacedBeforeElevation", "/bin/cp '{swap}' \"$3\"\nexec \"$@\"\n", 1, false},
};

void PrintTo(const ElevationCase& c, std::ostream* out)
{
    *out << c.title;
}

class ElevationTest : public UpdaterFixture, public ::testing::WithParamInterface<ElevationCase>
{
};

} // namespace

// The installer runs only through the elevation helper fixed at build time (never a pkexec
// the user's PATH finds), only as the bytes that were checked, and leaves nothing behind.
TEST_P(ElevationTest, InstallsOnlyTheCheckedBytesThroughTheTrustedHelper)
{
    const ElevationCase& c = GetParam();
    QFile swap(path("swap"));
    ASSERT_TRUE(swap.open(QIODevice::WriteOnly));
    swap.write(recordingScript("swapped"));
    swap.close();
    setElevationHelper(QByteArray(c.helper).replace("{swap}", path("swap").toLocal8Bit()));
    publish("Orvane", "2.0\n", "2.0", recordingScript("installer"));
    launch({"-name", "Orvane"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitForExit());

    EXPECT_EQ(*exitCode_, c.exitCode);
    EXPECT_EQ(messages_, c.exitCode == 0 ? QStringList{} : QStringList{notInstalled});
    EXPECT_EQ(QFile::exists(path("records/installer")), c.installerRuns);
    EXPECT_FALSE(QFile::exists(path("records/swapped")));
    EXPECT_FALSE(QFile::exists(path("records/pkexec-from-path")));
    EXPECT_EQ(leftDownloads(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ElevationTest, ::testing::ValuesIn(elevationCases),
                         [](const auto& test) { return std::string(test.param.title); });

// The run of the updater's own update has no window of its own but the progress: cancelling
// it ends the run, which the waiting updater goes on from.
TEST_F(DownloadTest, CancelInSelfModeEndsTheRun)
{
    publish("Update", "0.3.0\n", "0.3.0", recordingScript("installer"));
    server_.setRoute(installerPath("Update", "0.3.0"), {QByteArray(4 * 1048576, 'x'), std::nullopt, true});
    launch({"-self"});
    ASSERT_TRUE(waitUntil([] { return progressDialog() && progressDialog()->value() > 0; }));
    progressDialog()->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 1);
    EXPECT_EQ(messages_, QStringList{});
    EXPECT_EQ(leftDownloads(), QStringList{});
    EXPECT_FALSE(QFile::exists(path("records/installer")));
}

TEST_F(DownloadTest, CancelRemovesThePartialFileAndKeepsTheOffer)
{
    publish("Orvane", "2.0\n", "2.0", recordingScript("installer"));
    server_.setRoute(installerPath("Orvane", "2.0"), {QByteArray(4 * 1048576, 'x'), std::nullopt, true});
    launch({"-name", "Orvane", "-menu"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitUntil([] { return progressDialog() && progressDialog()->value() > 0; }));
    EXPECT_EQ(progressDialog()->windowTitle(), "Zantor Update");
    EXPECT_TRUE(progressDialog()->labelText().startsWith("Downloading update: 0 MB of 4 MB"));
    EXPECT_EQ(leftDownloads().size(), 1);

    progressDialog()->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(waitUntil([this] { return leftDownloads().isEmpty() && !progressDialog(); }));
    EXPECT_FALSE(exitCode_.has_value());
    EXPECT_TRUE(widget_->isVisible());

    click("remindButton");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 0);
    EXPECT_FALSE(QFile::exists(path("records/installer")));
}

namespace {

enum class Fault
{
    NoInstaller,
    NoSignature,
    TamperedInstaller,
    ForeignSignature,
    LargerThanAnnounced,
    // Installers signed with the release key, but under another name than the one asked for.
    OlderVersion,
    OtherProduct,
};

struct FailureCase
{
    const char* title;
    Fault fault;
    bool menu;
    // The installer arrived but could not be verified: said in every mode.
    bool refused;
};

const FailureCase failureCases[] = {
    {"NoInstallerFromMenu", Fault::NoInstaller, true, false},
    {"NoInstallerAtStartUp", Fault::NoInstaller, false, false},
    {"LargerThanAnnounced", Fault::LargerThanAnnounced, true, false},
    {"NoSignature", Fault::NoSignature, true, true},
    {"TamperedInstallerFromMenu", Fault::TamperedInstaller, true, true},
    {"TamperedInstallerAtStartUp", Fault::TamperedInstaller, false, true},
    {"ForeignSignature", Fault::ForeignSignature, true, true},
    {"OlderVersion", Fault::OlderVersion, true, true},
    {"OtherProduct", Fault::OtherProduct, false, true},
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.title;
}

class FailedDownloadTest : public UpdaterFixture, public ::testing::WithParamInterface<FailureCase>
{
  protected:
    void inject(Fault fault)
    {
        const QString installer = installerPath("Orvane", "2.0");
        const QByteArray script = recordingScript("installer");
        switch (fault) {
        case Fault::NoInstaller:
            server_.removeRoute(installer);
            break;
        case Fault::NoSignature:
            server_.removeRoute(installer + ".sig");
            break;
        case Fault::TamperedInstaller:
            server_.setRoute(installer, {script + "echo tampered\n"});
            break;
        case Fault::ForeignSignature:
            setSetting(Scope::Trusted, "Update", "Update_Public_Key", QString(64, 'a'));
            break;
        case Fault::LargerThanAnnounced:
            server_.setRoute(installer, {script, QByteArray::number(script.size() - 1)});
            break;
        case Fault::OlderVersion:
            server_.setRoute(installer + ".sig",
                             {sign(installerPath("Orvane", "1.9").section('/', -1), script)});
            break;
        case Fault::OtherProduct:
            server_.setRoute(installer + ".sig",
                             {sign(installerPath("Update", "2.0").section('/', -1), script)});
            break;
        }
    }
};

} // namespace

TEST_P(FailedDownloadTest, StartsNothingAndLeavesNothing)
{
    const FailureCase& c = GetParam();
    publish("Orvane", "2.0\n", "2.0", recordingScript("installer"));
    inject(c.fault);
    launch(c.menu ? QStringList{"-name", "Orvane", "-menu"} : QStringList{"-name", "Orvane"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitForExit());

    EXPECT_EQ(*exitCode_, 1);
    const QString failed = "Failed to download update exe " + installerPath("Orvane", "2.0").section('/', -1);
    const QStringList expected =
        c.refused ? QStringList{refused} : (c.menu ? QStringList{failed} : QStringList{});
    EXPECT_EQ(messages_, expected);
    EXPECT_EQ(leftDownloads(), QStringList{});
    EXPECT_FALSE(QFile::exists(path("records/self")));
    EXPECT_FALSE(QFile::exists(path("records/installer")));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedDownloadTest, ::testing::ValuesIn(failureCases),
                         [](const auto& test) { return std::string(test.param.title); });

TEST_F(DownloadTest, MissingInstallDirStopsBeforeStartingAnything)
{
    publish("Orvane", "2.0\n", "2.0", recordingScript("installer"));
    setSetting(Scope::User, "Update", "Install_Dir", "");
    launch({"-name", "Orvane", "-menu"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 1);
    EXPECT_EQ(messages_, QStringList{"Can't get update install directory"});
    EXPECT_FALSE(QFile::exists(path("records/installer")));
}

// Neither the user's settings nor a settings folder named by the user's environment
// ($XDG_CONFIG_DIRS) can choose the server or the key: whatever can write them could otherwise
// have its own program installed with the administrator's rights.
TEST_F(DownloadTest, ServerAndKeyComeOnlyFromTheSystemFile)
{
    UpdateServer rogue;
    publish("Orvane", "2.0\n", "2.0", recordingScript("installer"));
    rogue.setRoute("/downloads/Orvane.current", {"2.0\n"});
    for (const Scope scope : {Scope::User, Scope::Machine}) {
        setSetting(scope, "Update", "Download_URL", rogue.baseUrl());
        setSetting(scope, "Update", "Update_Public_Key", QString(64, 'a'));
    }
    launch({"-name", "Orvane", "-menu"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitForExit());

    EXPECT_EQ(*exitCode_, 0);
    EXPECT_EQ(rogue.requests(), QStringList{});
    EXPECT_EQ(record("installer").size(), 1);
}
