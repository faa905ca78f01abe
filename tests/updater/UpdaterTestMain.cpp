// Runs the updater tests inside a QApplication on the offscreen platform. Child programs
// find no elevation helper (PATH holds only an empty folder), and a stuck run ends after a
// minute instead of hanging the suite.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

int main(int argc, char* argv[])
{
    constexpr unsigned watchdogSeconds = 60;
    alarm(watchdogSeconds);

    QTemporaryDir scratch;
    QDir(scratch.path()).mkpath("bin");
    QDir(scratch.path()).mkpath("runtime");
    QFile::setPermissions(scratch.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", scratch.filePath("bin").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", scratch.filePath("runtime").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
