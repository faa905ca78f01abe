/*
 * Gives each test a sandbox of home, config, temp, install and record folders under a temporary
 * directory, and points the environment and the trusted paths at it. It also makes a fresh signing
 * key whose public half goes into the trusted settings. Tests publish signed releases on server_,
 * launch the main widget and drive it with waitUntil, which spins the event loop. Meanwhile a
 * timer answers each visible message box with its first button, and an event filter logs every
 * shown window. Scripts from recordingScript leave records that record() waits for and reads back.
 */
#include "UpdaterFixture.h"

#include "platform/qt/QtSystemInfo.h"
#include "updater/CommandLine.h"
#include "updater/TrustedPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

#include <sodium.h>

namespace {

constexpr int waitMs = 10000;
constexpr int pollMs = 20;

// Notes the name of every window that is shown.
class ShowRecorder : public QObject
{
  public:
    explicit ShowRecorder(QStringList& names) : names_(names) {}

    // Returning false lets every event still reach its target; only Show events of top-level
    // windows are logged.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            names_ << (widget->objectName().isEmpty() ? widget->metaObject()->className()
                                                      : widget->objectName());
        return false;
    }

  private:
    QStringList& names_;
};

void writeProgram(const QString& path, const QByteArray& script)
{
    QFile program(path);
    program.open(QIODevice::WriteOnly | QIODevice::Truncate);
    program.write(script);
    program.close();
    // The execute bit for the owner lets the shell script be started directly through its #! line.
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

void UpdaterFixture::SetUp()
{
    ASSERT_TRUE(scratch_.isValid());
    // sodium_init returns 0 on success, 1 when already initialised and -1 on failure, so only a
    // negative value fails.
    ASSERT_GE(sodium_init(), 0);
    // The folders must exist before settings and scripts are written into them.
    for (const char* folder : {"home/.config", "etc-xdg", "system", "tmp", "records", "install", "bin"})
        QDir(scratch_.path()).mkpath(folder);
    qputenv("HOME", path("home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", path("home/.config").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", path("etc-xdg").toLocal8Bit());
    qputenv("TMPDIR", path("tmp").toLocal8Bit());
    // A pkexec that the user's PATH would find first; the updater must never start it.
    qputenv("PATH", path("bin").toLocal8Bit());
    writeProgram(path("bin/pkexec"), recordingScript("pkexec-from-path"));

    // The test build of the updater, run by the elevation helper, takes these from here.
    const Zantor::Update::TrustedPaths trusted{path("system/Update.conf"), path("system/pkexec"),
                                               QCoreApplication::applicationDirPath() +
                                                   "/update_test_program"};
    // This switches the paths of the in-process updater. The two environment variables carry the
    // same settings file and helper to update_test_program when the helper starts it.
    Zantor::Update::replaceTrustedPaths(trusted);
    qputenv("ORVANE_TEST_UPDATE_CONFIG", trusted.settingsFile.toLocal8Bit());
    qputenv("ORVANE_TEST_PKEXEC", trusted.elevationHelper.toLocal8Bit());
    // The default helper just execs its arguments, so the elevated step runs as the test user.
    setElevationHelper("exec \"$@\"\n");

    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, 0);
    // The seed is kept for secretSeedHex. Deriving the pair from it means the release script's key
    // and this key are the same.
    seed_.resize(crypto_sign_SEEDBYTES);
    randombytes_buf(seed_.data(), seed_.size());
    secretKey_.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                             reinterpret_cast<unsigned char*>(secretKey_.data()),
                             reinterpret_cast<const unsigned char*>(seed_.constData()));
    // Stored as hex in the trusted file, so only the Trusted scope holds the key and the download
    // address.
    setSetting(Scope::Trusted, "Update", "Update_Public_Key", QString::fromLatin1(publicKey.toHex()));
    setSetting(Scope::Trusted, "Update", "Download_URL", server_.baseUrl());
    setSetting(Scope::User, "Update", "Install_Dir", path("install"));
    // A recording script named "self", so a test can read whether and how the installed program
    // was started.
    writeProgram(path("install/Update"), recordingScript("self"));

    showRecorder_ = std::make_unique<ShowRecorder>(shownWindows_);
    qApp->installEventFilter(showRecorder_.get());
    QObject::connect(&messageTimer_, &QTimer::timeout, [this] { answerMessageBoxes(); });
    // The timer also fires inside waitUntil's nested loop, so a box opened by the widget is
    // answered while the test waits.
    messageTimer_.start(pollMs);
}

void UpdaterFixture::TearDown()
{
    // Stopped before the widget goes, so no box is answered while it is being destroyed.
    messageTimer_.stop();
    widget_.reset();
    qApp->removeEventFilter(showRecorder_.get());
}

void UpdaterFixture::answerMessageBoxes()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible() || box->buttons().isEmpty())
            continue;
        // The text is logged before the click, because the click may close the box.
        messages_ << box->text();
        box->buttons().first()->click();
    }
}

void UpdaterFixture::setSetting(Scope scope, const QString& application, const QString& key,
                                const QString& value)
{
    // Trusted writes straight to the system file. User and Machine write the per-application INI
    // file under the folders that XDG_CONFIG_HOME and XDG_CONFIG_DIRS point to in SetUp.
    const QString file = scope == Scope::Trusted ? "system/Update.conf"
                         : scope == Scope::User  ? "home/.config/Zantor/" + application + ".conf"
                                                 : "etc-xdg/Zantor/" + application + ".conf";
    QSettings settings(path(file), QSettings::IniFormat);
    // QSettings writes the file when it is destroyed at the end of this function.
    settings.setValue(key, value);
}

void UpdaterFixture::setElevationHelper(const QByteArray& script)
{
    writeProgram(path("system/pkexec"), "#!/bin/sh\n" + script);
}

QString UpdaterFixture::userSetting(const QString& application, const QString& key) const
{
    const QSettings settings(path("home/.config/Zantor/" + application + ".conf"), QSettings::IniFormat);
    // "(unset)" tells an absent key apart from an empty value.
    return settings.value(key, "(unset)").toString();
}

QByteArray UpdaterFixture::recordingScript(const QString& name) const
{
    // The record path is single-quoted and each argument gets its own line. Each run overwrites
    // the record, so only the last run is kept.
    return "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + path("records/" + name).toLocal8Bit() + "'\n";
}

QStringList UpdaterFixture::record(const QString& name)
{
    QFile file(path("records/" + name));
    // Waits for a non-empty file, because the shell's redirection creates it before printf fills
    // it. After a timeout the open can fail and return an empty list.
    waitUntil([&] { return file.exists() && file.size() > 0; });
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the trailing newline, and also any empty argument.
    return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QString UpdaterFixture::installerPath(const QString& name, const QString& version) const
{
    return "/downloads/" + name + "/Zantor " + name + Zantor::Platform::architectureSuffix() + "_" + version +
           "_setup";
}

QByteArray UpdaterFixture::sign(const QString& fileName, const QByteArray& data) const
{
    // A single zero byte separates the name from the data, so a name cannot run into the data.
    const QByteArray message = fileName.toUtf8() + QByteArray(1, '\0') + data;
    crypto_sign_state state;
    // libsodium's multi-part API makes Ed25519ph signatures. These differ from
    // crypto_sign_detached over the same message.
    crypto_sign_init(&state);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(message.constData()), message.size());
    QByteArray signature(crypto_sign_BYTES, 0);
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(secretKey_.constData()));
    return signature;
}

void UpdaterFixture::publish(const QString& name, const QByteArray& versionFile, const QString& version,
                             const QByteArray& installer)
{
    // Braced routes carry only a body, so HEAD announces the body's size and nothing stalls.
    // setRoute replaces an earlier route, so publishing again replaces the release.
    server_.setRoute("/downloads/" + name + ".current", {versionFile});
    server_.setRoute("/downloads/" + name + "/relnotes.txt", {"Faster loading.\nFewer crashes.\n"});
    server_.setRoute(installerPath(name, version), {installer});
    server_.setRoute(installerPath(name, version) + ".sig",
                     {sign(installerPath(name, version).section('/', -1), installer)});
}

Zantor::Update::MainWidget& UpdaterFixture::launch(const QStringList& arguments)
{
    widget_ = std::make_unique<Zantor::Update::MainWidget>(Zantor::Update::parseCommandLine(arguments));
    // exitCode_ is only set here, by the finished signal, which waitForExit and waitForOffer
    // watch.
    QObject::connect(widget_.get(), &Zantor::Update::MainWidget::finished,
                     [this](int code) { exitCode_ = code; });
    widget_->start();
    return *widget_;
}

// Polls the condition every pollMs inside a local loop that a single shot ends after waitMs.
// Checking first skips the loop when the condition already holds. The last call decides the
// result, so a timeout returns false.
bool UpdaterFixture::waitUntil(const std::function<bool()>& condition)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    poll.start(pollMs);
    if (!condition())
        loop.exec();
    return condition();
}

bool UpdaterFixture::waitForOffer()
{
    // True only if the widget became visible before it finished. A run that exits first gives
    // false even when the wait itself succeeded.
    return waitUntil([this] { return exitCode_.has_value() || (widget_ && widget_->isVisible()); }) &&
           !exitCode_.has_value();
}

void UpdaterFixture::click(const QString& buttonName)
{
    auto* button = widget_->findChild<QAbstractButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName.toStdString();
    button->click();
}

QString UpdaterFixture::text(const QString& labelName) const
{
    const auto* label = widget_->findChild<QLabel*>(labelName);
    // "(no label)" makes a missing label show up in the assertion message.
    return label ? label->text() : QString("(no label)");
}

QStringList UpdaterFixture::leftDownloads() const
{
    // TMPDIR points to this folder, so anything downloaded and not removed appears here.
    return QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}
