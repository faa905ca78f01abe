// The program Update itself (its test build, which differs only in where it finds the trusted
// files), started as users' systems start it: on an X11 desktop (the xcb platform, under the
// test's X server) as well as off screen. Qt's X11 platform takes "-name <value>" as an option
// of its own, which off screen does not.
#include "UpdaterFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>

namespace {

class ProgramTest : public UpdaterFixture, public ::testing::WithParamInterface<const char*>
{
  protected:
    void SetUp() override
    {
        UpdaterFixture::SetUp();
        if (QString(GetParam()) == "xcb") {
            ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server: run under xvfb-run";
        }
    }

    // Runs Update with arguments on the platform under test; its exit code, or -1 when it did
    // not end in time.
    int run(const QStringList& arguments)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", GetParam());
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationDirPath() + "/update_test_program", arguments);
        if (!waitUntil([&] { return program.state() == QProcess::NotRunning; })) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
};

} // namespace

TEST_P(ProgramTest, UnreachableServerAtStartUpEndsWithCodeOne)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    setSetting(Scope::Trusted, "Update", "Download_URL",
               QString("http://127.0.0.1:%1/downloads").arg(closed.serverPort()));
    closed.close();
    EXPECT_EQ(run({"-name", "Orvane"}), 1);
}

// What the viewer runs at every start: the name is taken, the server asked, and an installed
// version that is the latest ends the run quietly.
TEST_P(ProgramTest, NameFromTheViewerIsTaken)
{
    publish("Orvane", "2.0\n", "2.0", recordingScript("installer"));
    setSetting(Scope::User, "Orvane", "Version", "2.0");
    EXPECT_EQ(run({"-name", "Orvane"}), 0);
    EXPECT_EQ(server_.requests(), QStringList{"GET /downloads/Orvane.current"});
}

TEST_P(ProgramTest, SelfUpdateInstallsSilently)
{
    publish("Update", "0.3.0\n", "0.3.0", recordingScript("installer"));
    EXPECT_EQ(run({"-self"}), 0);
    EXPECT_EQ(record("installer").value(1), "/S");
    EXPECT_EQ(server_.requests().value(0), "GET /downloads/Update.current");
}

INSTANTIATE_TEST_SUITE_P(Platforms, ProgramTest, ::testing::Values("offscreen", "xcb"),
                         [](const auto& test) { return std::string(test.param); });
