#pragma once

#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QProgressDialog;

namespace Zantor::Update {

// Downloads an installer with a modal progress dialog into a private folder, then fetches
// its detached signature (the installer's address + ".sig") and checks it against the file
// name that was asked for, which holds the product and the version. Only a file whose
// signature matches is kept and made executable, until the downloader goes; an installer
// that cannot be verified is refused, anything else is a failed download.
class Downloader : public QWidget
{
    Q_OBJECT

  public:
    // The download may not grow beyond sizeLimit bytes.
    Downloader(QNetworkAccessManager& manager, const QByteArray& publicKey, qint64 sizeLimit,
               QWidget* parent = nullptr);
    ~Downloader() override;

    void startDownload(const QUrl& url);
    // Where the verified installer lies.
    QString filePath() const;
    // Its release signature.
    const QByteArray& signature() const { return signature_; }

  signals:
    void downloadComplete();
    void downloadCancel();
    void downloadFailed();
    // The installer arrived but its signature is missing or does not match.
    void downloadRefused();

  public slots:
    void cancelDownload();
    void httpFinished();
    void httpReadyRead();
    void updateDataReadProgress(qint64 bytesRead, qint64 totalBytes);

  private slots:
    void signatureFinished();

  private:
    void fail();
    void refuse();
    void abortAsFailure();
    void discardFile();

    QNetworkAccessManager& manager_;
    QByteArray publicKey_;
    QByteArray signature_;
    qint64 sizeLimit_;
    QUrl url_;
    std::unique_ptr<QTemporaryDir> folder_;
    QFile file_;
    qint64 written_ = 0;
    QPointer<QNetworkReply> reply_;
    QProgressDialog* progress_ = nullptr;
    bool cancelled_ = false;
    bool failed_ = false;
};

} // namespace Zantor::Update
