// The program Update itself, started as users' systems start it.
#include "UpdaterFixture.h"

#include <QProcess>
#include <QTcpServer>

namespace {

class ProgramTest : public UpdaterFixture
{
  protected:
    // Runs Update with arguments; its exit code, or -1 when it did not end in time.
    int run(const QStringList& arguments)
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(qEnvironmentVariable("ORVANE_RUNTIME_DIR") + "/Update", arguments);
        if (!waitUntil([&] { return program.state() == QProcess::NotRunning; })) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
};

} // namespace

TEST_F(ProgramTest, UnreachableServerAtStartUpEndsWithCodeOne)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    setSetting(Scope::User, "Update", "Download_URL",
               QString("http://127.0.0.1:%1/downloads").arg(closed.serverPort()));
    closed.close();
    EXPECT_EQ(run({"-name", "Orvane"}), 1);
}

TEST_F(ProgramTest, SelfUpdateInstallsSilently)
{
    publish("Update", "0.3.0\n", "0.3.0", recordingScript("installer"));
    EXPECT_EQ(run({"-self"}), 0);
    EXPECT_EQ(record("installer").value(1), "/S");
    EXPECT_EQ(server_.requests().value(0), "GET /downloads/Update.current");
}
