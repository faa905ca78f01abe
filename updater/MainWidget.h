#pragma once

#include "updater/CommandLine.h"

#include <QNetworkAccessManager>
#include <QWidget>

class QLabel;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;

namespace Zantor::Update {

class Downloader;
class WaitWidget;

// The offer window and the flow of one check: version file, release notes, installer size,
// then the offer (or, in self mode, the download at once), the download and the installer
// start. Every path ends with finished(exit code).
class MainWidget : public QWidget
{
    Q_OBJECT

  public:
    explicit MainWidget(const CommandLine& commandLine, QWidget* parent = nullptr);

    // Begins the check; refuses to run without a valid application name.
    void start();

  signals:
    void finished(int exitCode);

  public slots:
    void cvFinished(QNetworkReply* reply);
    void hsFinished(QNetworkReply* reply);
    void szFinisded(QNetworkReply* reply);
    void downloadComplete();
    void downloadFailed();
    void downloadRefused();
    void downloadCancelled();
    void on_skipButton_clicked();
    void on_remindButton_clicked();
    void on_installButton_clicked();

  private:
    void createForm();
    // Asks the server for path (its head only when head is set); handler gets the reply, which
    // fails when the body grows beyond maxBytes.
    void request(const QString& path, void (MainWidget::*handler)(QNetworkReply*), qint64 maxBytes,
                 bool head = false);
    QString url(const QString& path) const;
    QString installerUrl() const;
    // Shows text in a message box, then ends with exitCode.
    void finishWithMessage(const QString& text, int exitCode = 1);
    void runInstalledUpdater();
    // Has the elevated side check and run the installer at path, and waits for it.
    void installElevated(const QString& path);
    void installFinished(bool installed);

    QString appName_;
    QString installedVersion_;
    QString latestVersion_;
    QString archSuffix_;
    QString installerName_;
    QString relnotes_;
    qint64 installerBytes_ = -1;
    bool menuMode_ = false;
    bool selfMode_ = false;

    QNetworkAccessManager manager_;
    QLabel* messageLabel_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QPlainTextEdit* relnotesField_ = nullptr;
    QPushButton* skipButton_ = nullptr;
    WaitWidget* waitWidget_ = nullptr;
    Downloader* downloader_ = nullptr;
};

} // namespace Zantor::Update
