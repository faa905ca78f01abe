// The release script: what it signs, the updater installs; the key it makes is private.
#include "UpdaterFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Runs scripts/sign-release.sh under bash with a fixed tool path and a narrowed PATH.
class SignReleaseTest : public UpdaterFixture
{
  protected:
    struct Result
    {
        // Stays -1 when the script does not finish within 10 seconds, because runScript then
        // returns a default Result.
        int exitCode = -1;
        QString output;
    };

    Result runScript(const QStringList& arguments)
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVANE_SIGN_TOOL",
                           qEnvironmentVariable("ORVANE_RUNTIME_DIR") + "/orvane-sign-release");
        // PATH is limited to /usr/bin and /bin, so the script only finds system tools plus the
        // tool named in ORVANE_SIGN_TOOL.
        environment.insert("PATH", "/usr/bin:/bin");
        script.setProcessEnvironment(environment);
        // The script's stderr goes straight to the test's stderr; only stdout is captured in
        // output.
        script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        script.start("/bin/bash",
                     QStringList{qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/scripts/sign-release.sh"} +
                         arguments);
        if (!script.waitForFinished(10000))
            return {};
        // A crash is reported as -1, the same as a timeout.
        return {script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1,
                QString::fromLocal8Bit(script.readAllStandardOutput())};
    }

    void writeFile(const QString& relative, const QByteArray& bytes)
    {
        QFile file(path(relative));
        // A failing ASSERT here returns only from this helper, so the calling test goes on and
        // fails at a later check.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST_F(SignReleaseTest, SignedInstallerIsInstalled)
{
    const QByteArray installer = recordingScript("installer");
    const QString name = installerPath("Orvane", "2.0").section('/', -1);
    // The key file holds the hex secret seed followed by a newline.
    writeFile("release.key", secretSeedHex() + "\n");
    writeFile(name, installer);

    const Result result = runScript({path("release.key"), path(name)});
    ASSERT_EQ(result.exitCode, 0);
    QFile signature(path(name + ".sig"));
    ASSERT_TRUE(signature.open(QIODevice::ReadOnly));
    const QByteArray signatureBytes = signature.readAll();
    // The script writes <name>.sig next to the installer, and its bytes must equal sign(name,
    // installer), which is computed over both the file name and the contents.
    EXPECT_EQ(signatureBytes, sign(name, installer));

    publish("Orvane", "2.0\n", "2.0", installer);
    server_.setRoute(installerPath("Orvane", "2.0") + ".sig", {signatureBytes});
    launch({"-name", "Orvane", "-menu"});
    ASSERT_TRUE(waitForOffer());
    click("installButton");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 0);
    EXPECT_EQ(record("installer").size(), 1);
}

TEST_F(SignReleaseTest, NewKeyIsPrivateAndNeverReplaced)
{
    const Result made = runScript({"--new-key", path("new.key")});
    ASSERT_EQ(made.exitCode, 0);
    EXPECT_TRUE(made.output.startsWith("public key ")) << made.output.toStdString();
    // Qt's permission flags use one hex digit per class, so the 0x0777 mask keeps the user, group
    // and other bits, and 0x0600 means read and write for the owning user only.
    EXPECT_EQ(QFileInfo(path("new.key")).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
    QFile key(path("new.key"));
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray text = key.readAll();
    key.close();

    // A second "--new-key" on an existing file exits with 1 and leaves its bytes unchanged.
    EXPECT_EQ(runScript({"--new-key", path("new.key")}).exitCode, 1);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), text);

    writeFile("setup", "bytes");
    const Result signedWithIt = runScript({path("new.key"), path("setup")});
    EXPECT_EQ(signedWithIt.exitCode, 0);
    // Signing with the new key prints the same output as creating it did, the "public key" line.
    EXPECT_EQ(signedWithIt.output, made.output);
}
