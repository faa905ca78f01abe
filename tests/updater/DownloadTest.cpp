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

TEST_F(DownloadTest, VerifiedInstallerStartsAfterTheUpdatersOwnUpdate)
{
    const QByteArray installer = recordingScript("installer");
    publish("Orvane", "2.0\n", "2.0", installer);
    launch({"-name", "Orvane", "-menu"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 0);
    EXPECT_EQ(messages_, QStringList{});

    EXPECT_EQ(record("self"), QStringList({path("install/Update"), "-self"}));
    const QStringList started = record("installer");
    ASSERT_EQ(started.size(), 1) << "no arguments outside self mode";
    const QFileInfo file(started[0]);
    EXPECT_EQ(file.fileName(), installerPath("Orvane", "2.0").section('/', -1));
    EXPECT_EQ(file.absolutePath().section('/', 0, -2), path("tmp"));
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & 0x0777, QFileDevice::Permissions(0x0700));
    EXPECT_TRUE(file.permissions() & QFileDevice::ExeOwner);
    QFile copy(file.filePath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), installer);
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
};

const FailureCase failureCases[] = {
    {"NoInstallerFromMenu", Fault::NoInstaller, true},
    {"NoInstallerAtStartUp", Fault::NoInstaller, false},
    {"NoSignature", Fault::NoSignature, true},
    {"TamperedInstaller", Fault::TamperedInstaller, true},
    {"ForeignSignature", Fault::ForeignSignature, true},
    {"LargerThanAnnounced", Fault::LargerThanAnnounced, true},
    {"OlderVersion", Fault::OlderVersion, true},
    {"OtherProduct", Fault::OtherProduct, false},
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
            setSetting(Scope::Machine, "Update", "Update_Public_Key", QString(64, 'a'));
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
    const QString message =
        "Failed to download update exe " + installerPath("Orvane", "2.0").section('/', -1);
    EXPECT_EQ(messages_, c.menu ? QStringList{message} : QStringList{});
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

// The user's settings cannot choose the server or the key: whatever can write them could
// otherwise have its own program installed with the administrator's rights.
TEST_F(DownloadTest, ServerAndKeyComeOnlyFromTheMachineWideSettings)
{
    UpdateServer rogue;
    publish("Orvane", "2.0\n", "2.0", recordingScript("installer"));
    rogue.setRoute("/downloads/Orvane.current", {"2.0\n"});
    setSetting(Scope::User, "Update", "Download_URL", rogue.baseUrl());
    setSetting(Scope::User, "Update", "Update_Public_Key", QString(64, 'a'));
    launch({"-name", "Orvane", "-menu"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitForExit());

    EXPECT_EQ(*exitCode_, 0);
    EXPECT_EQ(rogue.requests(), QStringList{});
    EXPECT_EQ(record("installer").size(), 1);
}
