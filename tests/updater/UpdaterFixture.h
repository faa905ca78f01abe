#pragma once

#include "UpdateServer.h"
#include "updater/MainWidget.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// Lets failures show texts rather than addresses.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A fresh user and machine configuration, system file of trusted settings, elevation helper,
// temporary folder and download server for each test; runs MainWidget against them, answers
// every message box and records what was shown. The elevation helper runs the test build of
// the updater (update_test_program) without elevating anything.
class UpdaterFixture : public ::testing::Test
{
  protected:
    enum class Scope
    {
        User,
        Machine, // $XDG_CONFIG_DIRS
        Trusted  // the system file of the trusted settings
    };

    void SetUp() override;
    void TearDown() override;

    QString path(const QString& relative) const { return scratch_.filePath(relative); }
    void setSetting(Scope scope, const QString& application, const QString& key, const QString& value);
    QString userSetting(const QString& application, const QString& key) const;

    // Replaces the elevation helper with a shell script of this body.
    void setElevationHelper(const QByteArray& script);

    // A shell script that writes its own path and its arguments, a line each, to the record
    // called name.
    QByteArray recordingScript(const QString& name) const;
    // The lines of the record called name, once it appears (empty after a wait of some seconds).
    QStringList record(const QString& name);
    // The server address of product name's installer for version.
    QString installerPath(const QString& name, const QString& version) const;
    // Serves product name: the version file text, release notes, and the installer with its
    // signature by the test key.
    void publish(const QString& name, const QByteArray& versionFile, const QString& version,
                 const QByteArray& installer);
    // The release signature of an installer called fileName holding data, by the test key:
    // Ed25519 over the name, a zero byte and the data, made here apart from the updater's code.
    QByteArray sign(const QString& fileName, const QByteArray& data) const;
    // The test key's 32-byte seed, in hex: the private key file of the release script.
    QByteArray secretSeedHex() const { return seed_.toHex(); }

    // Starts the updater in-process with the given command line.
    Zantor::Update::MainWidget& launch(const QStringList& arguments);
    // Runs the event loop until condition holds or ten seconds pass.
    bool waitUntil(const std::function<bool()>& condition);
    bool waitForExit()
    {
        return waitUntil([this] { return exitCode_.has_value(); });
    }
    bool waitForOffer();
    void click(const QString& buttonName);
    QString text(const QString& labelName) const;
    // The downloads left in the temporary folder.
    QStringList leftDownloads() const;

    UpdateServer server_;
    std::unique_ptr<Zantor::Update::MainWidget> widget_;
    std::optional<int> exitCode_;
    QStringList messages_;
    QStringList shownWindows_;

  private:
    void answerMessageBoxes();

    QTemporaryDir scratch_;
    QTimer messageTimer_;
    std::unique_ptr<QObject> showRecorder_;
    QByteArray seed_;
    QByteArray secretKey_;
};
