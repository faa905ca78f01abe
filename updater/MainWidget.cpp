/*
 * Drives one update check as a chain of asynchronous requests: the version file, then the release
 * notes, then a HEAD request for the installer's size, each handler starting the next. Afterwards
 * it shows the offer or, in self mode, starts the download at once; the Downloader's signals lead
 * to messages or to the elevated install through the elevation helper. menuMode_ and selfMode_
 * choose between silent exits and message boxes on each path. latestVersion_, installerName_ and
 * installerBytes_ are filled along the chain and read by the later steps, so those steps rely on
 * this order.
 */
#include "updater/MainWidget.h"

#include "platform/qt/QtProcessStart.h"
#include "platform/qt/QtSystemInfo.h"
#include "updater/Downloader.h"
#include "updater/ElevatedInstall.h"
#include "updater/ScreenCentre.h"
#include "updater/TrustedPaths.h"
#include "updater/UpdateConstants.h"
#include "updater/UpdateSettings.h"
#include "updater/WaitWidget.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace Zantor::Update {

namespace {

// Timeouts: each check request may stall for 30 seconds, the installed updater's self update may
// run for 10 minutes.
constexpr int checkTimeoutMs = 30000;
constexpr int selfUpdateTimeoutMs = 600000;
constexpr qint64 bytesPerMB = 1048576;
// Largest bodies accepted for the version file and the release notes.
constexpr qint64 maxVersionFileBytes = 4096;
constexpr qint64 maxRelnotesBytes = 1048576;

// The server's version becomes part of an address and a file name: only plain version
// texts are taken.
bool plausibleVersion(const QString& version)
{
    // The first character must be a letter or digit and the whole text at most 64 characters from
    // letters, digits and "._+-": "2.3.1" passes, "../x" fails.
    static const QRegularExpression pattern("^[0-9A-Za-z][0-9A-Za-z._+-]{0,63}$");
    return pattern.match(version).hasMatch();
}

// The bytes of text before the first stop, or all of them when there is none.
QByteArray before(const QByteArray& text, char stop)
{
    // For example before("1.2\nfoo", '\n') gives "1.2".
    const qsizetype end = text.indexOf(stop);
    return end < 0 ? text : text.left(end);
}

// The announced size, or -1 when the header is absent, malformed or beyond belief.
qint64 announcedBytes(const QNetworkReply& reply)
{
    bool ok = false;
    // For example " 5000000 " gives 5000000, while "abc" or a value above maxInstallerBytes gives
    // -1.
    const qint64 bytes = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok && bytes >= 0 && bytes <= maxInstallerBytes ? bytes : -1;
}

// The size in MB the offer shows: whole MB from 1 MB on, tenths below, so that a small
// installer does not read as nothing.
QString sizeText(qint64 bytes)
{
    if (bytes < 0)
        return "?";
    if (bytes >= bytesPerMB)
        return QString::number(bytes / bytesPerMB);
    // Rounds up to tenths with at least one: 300000 bytes gives (3000000 + 1048575) / 1048576 = 3,
    // shown as "0.3"; 1000000 bytes gives 10 tenths and "1"; 0 bytes gives "0.1".
    const qint64 tenths = qMax<qint64>(1, (bytes * 10 + bytesPerMB - 1) / bytesPerMB);
    return tenths == 10 ? QString("1") : QLocale().toString(double(tenths) / 10, 'f', 1);
}

QLabel* boldLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps names and versions from the command line or the server from being read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    // The object name must match a slot such as on_remindButton_clicked for connectSlotsByName to
    // wire the button.
    result->setObjectName(name);
    return result;
}

} // namespace

MainWidget::MainWidget(const CommandLine& commandLine, QWidget* parent)
    : QWidget(parent), appName_(commandLine.name), menuMode_(commandLine.menu), selfMode_(commandLine.self)
{
    setObjectName("MainWidget");
    setWindowTitle(productTitle());
    createForm();
    waitWidget_ = new WaitWidget(this);
}

void MainWidget::createForm()
{
    messageLabel_ = boldLabel("messageLabel", this);
    versionLabel_ = new QLabel(this);
    versionLabel_->setObjectName("versionLabel");
    versionLabel_->setTextFormat(Qt::PlainText);
    versionLabel_->setWordWrap(true);
    QLabel* relnotesLabel = boldLabel("relnotesLabel", this);
    relnotesLabel->setText(tr("Release Notes:"));
    relnotesField_ = new QPlainTextEdit(this);
    relnotesField_->setObjectName("relnotesField");
    relnotesField_->setReadOnly(true);
    skipButton_ = button("skipButton", tr("Skip This Version"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(skipButton_);
    buttons->addStretch();
    buttons->addWidget(button("remindButton", tr("Remind Me Later"), this));
    buttons->addWidget(button("installButton", tr("Install Update"), this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLabel_);
    layout->addWidget(versionLabel_);
    layout->addWidget(relnotesLabel);
    layout->addWidget(relnotesField_);
    layout->addLayout(buttons);

    // Connects each on_<object name>_<signal> slot to the child with that name, so the buttons
    // must already exist.
    QMetaObject::connectSlotsByName(this);
    resize(590, 402);
    // Centred after resizing, so the frame has its final size.
    centreOnPrimaryScreen(*this);
}

void MainWidget::start()
{
    // An empty name is what the command line gives when no valid name was passed.
    if (appName_.isEmpty()) {
        finishWithMessage(tr("This is internal") + " " + organisation + " " + application + " " +
                          tr("utility. Don't launch it directly, please."));
        return;
    }
    // In menu mode the wait widget covers the checks, which run before any window is shown.
    if (menuMode_) {
        waitWidget_->show();
        waitWidget_->raise();
    }
    // The version file lies at "<name>.current" under the base address.
    request(appName_ + ".current", &MainWidget::cvFinished, maxVersionFileBytes);
}

QString MainWidget::url(const QString& path) const
{
    return UpdateSettings::baseUrl() + "/" + path;
}

QString MainWidget::installerUrl() const
{
    return url(appName_ + "/" + installerName_);
}

void MainWidget::request(const QString& path, void (MainWidget::*handler)(QNetworkReply*), qint64 maxBytes,
                         bool head)
{
    QNetworkRequest request(QUrl(url(path)));
    request.setTransferTimeout(checkTimeoutMs);
    QNetworkReply* reply = head ? manager_.head(request) : manager_.get(request);
    // A body beyond what such a file can hold is not kept in memory: it is a failed request.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, handler] {
        // deleteLater defers deletion to the event loop, so the handler still reads a valid reply.
        reply->deleteLater();
        (this->*handler)(reply);
    });
}

void MainWidget::finishWithMessage(const QString& text, int exitCode)
{
    QMessageBox::information(this, productTitle(), text);
    emit finished(exitCode);
}

void MainWidget::cvFinished(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        // Only a menu run outside self mode reports this; other runs end quietly with 1.
        if (menuMode_ && !selfMode_)
            finishWithMessage(tr("Unable to download update information."));
        else
            emit finished(1);
        return;
    }
    const QByteArray body = reply->read(maxVersionFileBytes);
    // Only the first line counts: "2.4.0\r\n" becomes "2.4.0" after trimming the "\r".
    latestVersion_ = QString::fromLatin1(before(body, '\n')).trimmed();
    if (!plausibleVersion(latestVersion_)) {
        if (menuMode_)
            finishWithMessage(tr("Getting update information error"));
        else
            emit finished(1);
        return;
    }

    installedVersion_ = UpdateSettings::installedVersion(appName_);
    if (installedVersion_.isEmpty())
        installedVersion_ = "none";
    // Versions are only compared for equality, so any different server version is offered, older
    // ones included.
    if (installedVersion_ == latestVersion_) {
        if (menuMode_)
            finishWithMessage(tr("You are up to date!"), 0);
        else
            emit finished(0);
        return;
    }
    // Skipped versions count only in automatic runs, neither self nor menu.
    if (!selfMode_ && !menuMode_ && UpdateSettings::skippedVersions(appName_).contains(latestVersion_)) {
        emit finished(0);
        return;
    }

    archSuffix_ = Platform::architectureSuffix();
    request(appName_ + "/relnotes.txt", &MainWidget::hsFinished, maxRelnotesBytes);
}

void MainWidget::hsFinished(QNetworkReply* reply)
{
    // Self mode shows no offer, so the notes are fetched but not read.
    if (!selfMode_) {
        if (reply->error() != QNetworkReply::NoError) {
            relnotes_ = tr("Unable to get release notes from server");
        } else {
            const QByteArray body = reply->read(maxRelnotesBytes);
            // Read as Latin-1 and cut at the first zero byte.
            relnotes_ = QString::fromLatin1(before(body, '\0'));
        }
    }
    // The name joins organisation, application name, architecture suffix, version and "_setup",
    // passed through executableName; the signature is later checked against it.
    installerName_ = Platform::executableName(organisation + " " + appName_ + archSuffix_ + "_" +
                                              latestVersion_ + "_setup");
    request(appName_ + "/" + installerName_, &MainWidget::szFinisded, 0, true);
}

void MainWidget::szFinisded(QNetworkReply* reply)
{
    // A failed HEAD request or a missing header leaves the size unknown, and the download still
    // goes ahead.
    installerBytes_ = reply->error() == QNetworkReply::NoError ? announcedBytes(*reply) : -1;
    if (selfMode_) {
        on_installButton_clicked();
        return;
    }
    const QString size = sizeText(installerBytes_);
    messageLabel_->setText(tr("A new version of %1 is available!").arg(organisation + " " + appName_));
    versionLabel_->setText(
        tr("%1 is now available - you have %2. Would you like to download it now? (about %3 MB)")
            .arg(latestVersion_, installedVersion_, size));
    relnotesField_->setPlainText(relnotes_);
    // The skip button is hidden in menu runs, where skipped versions are not honoured.
    skipButton_->setVisible(!menuMode_);
    waitWidget_->hide();
    show();
    raise();
}

void MainWidget::on_skipButton_clicked()
{
    UpdateSettings::skipVersion(appName_, latestVersion_);
    emit finished(0);
}

void MainWidget::on_remindButton_clicked()
{
    emit finished(0);
}

void MainWidget::on_installButton_clicked()
{
    // A downloader from an earlier attempt goes first, and with it its reply and temporary folder.
    delete downloader_;
    // The announced size becomes the download's limit: with 5000000 announced, the transfer stops
    // past 5000000 bytes; unknown means maxInstallerBytes.
    const qint64 sizeLimit = installerBytes_ < 0 ? maxInstallerBytes : installerBytes_;
    downloader_ = new Downloader(manager_, UpdateSettings::publicKey(), sizeLimit, this);
    connect(downloader_, &Downloader::downloadComplete, this, &MainWidget::downloadComplete);
    connect(downloader_, &Downloader::downloadFailed, this, &MainWidget::downloadFailed);
    connect(downloader_, &Downloader::downloadRefused, this, &MainWidget::downloadRefused);
    connect(downloader_, &Downloader::downloadCancel, this, &MainWidget::downloadCancelled);
    downloader_->startDownload(QUrl(installerUrl()));
}

void MainWidget::downloadFailed()
{
    if (menuMode_)
        finishWithMessage(tr("Failed to download update exe ") + installerName_);
    else
        emit finished(1);
}

void MainWidget::downloadRefused()
{
    if (selfMode_)
        emit finished(1);
    else
        finishWithMessage(tr("The update's signature could not be verified. Nothing was installed."));
}

// Outside self mode no signal is emitted, so the offer window stays open for another choice.
void MainWidget::downloadCancelled()
{
    // In self mode nothing else is shown: the run ends, and the updater that waits for it
    // goes on.
    if (selfMode_)
        emit finished(1);
}

// Blocks until the installed updater run with "-self" ends or 600 seconds pass; its exit code is
// not read.
void MainWidget::runInstalledUpdater()
{
    waitWidget_->show();
    waitWidget_->raise();
    QProcess updater;
    updater.setProcessChannelMode(QProcess::ForwardedChannels);
    updater.start(Platform::executablePath(UpdateSettings::installDir(), application), {"-self"});
    updater.waitForFinished(selfUpdateTimeoutMs);
    waitWidget_->hide();
}

void MainWidget::downloadComplete()
{
    const QString path = downloader_->filePath();
    // The file is looked for again because it may have gone since the download finished.
    if (!QFileInfo::exists(path)) {
        if (selfMode_)
            emit finished(1);
        else
            finishWithMessage(tr("Could not find downloaded exe to launch."));
        return;
    }
    // Outside self mode the installed updater first gets its own run, then this installer is
    // installed.
    if (!selfMode_) {
        if (UpdateSettings::installDir().isEmpty()) {
            finishWithMessage(tr("Can't get update install directory"));
            return;
        }
        runInstalledUpdater();
    }
    installElevated(path);
}

void MainWidget::installElevated(const QString& path)
{
    hide();
    // The installer's path and signature go to the elevated run as arguments; in self mode "/S" is
    // passed on to the installer.
    const Platform::QtCommand command =
        Platform::elevatedCommand(trustedPaths().elevationHelper, installProgram(),
                                  elevatedInstallArguments(path, downloader_->signature(),
                                                           selfMode_ ? QStringList{"/S"} : QStringList{}));
    auto* install = new QProcess(this);
    install->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(install, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        // Only a normal exit with 0 counts; installRefusedCode, installFailedCode or any other
        // code means not installed.
        installFinished(status == QProcess::NormalExit && exitCode == 0);
    });
    connect(install, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors, such as a crash, also lead to the finished signal, so only a failed start
        // is handled here.
        if (error == QProcess::FailedToStart)
            installFinished(false);
    });
    install->start(command.program, command.arguments);
}

void MainWidget::installFinished(bool installed)
{
    // The downloaded installer goes with its downloader, whatever became of the install.
    delete downloader_;
    downloader_ = nullptr;
    // Success ends with 0 in every mode; a failure ends silently with 1 in self mode and with a
    // message otherwise.
    if (installed)
        emit finished(0);
    else if (selfMode_)
        emit finished(1);
    else
        finishWithMessage(tr("The update was not installed."));
}

} // namespace Zantor::Update
