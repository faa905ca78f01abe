/*
 * Downloads an installer into a new private temporary folder under a modal progress dialog, then
 * fetches its detached signature from the same address plus ".sig" and verifies the file before
 * keeping it. Control moves through reply signals: httpReadyRead writes chunks within the size
 * limit, updateDataReadProgress feeds the dialog, httpFinished either discards the file or starts
 * the signature request, and signatureFinished keeps or refuses the file. The flags cancelled_ and
 * failed_ are shared by these handlers: once one is set, later chunks and progress are ignored and
 * httpFinished decides the outcome. Each ending closes the window and emits downloadComplete,
 * downloadFailed or downloadRefused; a cancel emits downloadCancel.
 */
#include "updater/Downloader.h"

#include "updater/SignatureCheck.h"
#include "updater/UpdateConstants.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>

namespace Zantor::Update {

namespace {

// Qt aborts a transfer that moves no data for this long, 60 seconds.
constexpr int transferTimeoutMs = 60000;
// Binary megabyte, 1024 × 1024, used only for the MB figures in the dialog.
constexpr qint64 bytesPerMB = 1048576;

// Both the installer and its signature are fetched with the same timeout.
QNetworkRequest request(const QUrl& url)
{
    QNetworkRequest result(url);
    result.setTransferTimeout(transferTimeoutMs);
    return result;
}

} // namespace

Downloader::Downloader(QNetworkAccessManager& manager, const QByteArray& publicKey, qint64 sizeLimit,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), manager_(manager), publicKey_(publicKey), sizeLimit_(sizeLimit)
{
    setObjectName("Downloader");
}

Downloader::~Downloader()
{
    if (!reply_)
        return;
    // Disconnecting first keeps the finished signal that abort can emit from reaching httpFinished
    // or signatureFinished while this object is being destroyed.
    reply_->disconnect(this);
    reply_->abort();
}

void Downloader::startDownload(const QUrl& url)
{
    url_ = url;
    const QString fileName = url.fileName();
    // QTemporaryDir fills in the XXXXXX and removes the folder with its contents when folder_ is
    // destroyed, so the downloaded file lasts only as long as the downloader.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/" + application + "-XXXXXX");
    // A URL ending in "/" has no file name, and the signature is checked against that name, so
    // such a URL cannot be downloaded.
    if (fileName.isEmpty() || !folder_->isValid()) {
        fail();
        return;
    }
    file_.setFileName(folder_->filePath(fileName));
    if (!file_.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        fail();
        return;
    }

    progress_ = new QProgressDialog(this);
    progress_->setObjectName("progressDialog");
    progress_->setWindowTitle(productTitle());
    progress_->setLabelText(tr("Downloading update: ") + fileName);
    // Without these the dialog would hide or reset itself when the value reaches the maximum;
    // httpFinished hides it instead.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    progress_->setModal(true);
    connect(progress_, &QProgressDialog::canceled, this, &Downloader::cancelDownload);
    progress_->show();

    reply_ = manager_.get(request(url));
    connect(reply_, &QNetworkReply::finished, this, &Downloader::httpFinished);
    connect(reply_, &QNetworkReply::readyRead, this, &Downloader::httpReadyRead);
    connect(reply_, &QNetworkReply::downloadProgress, this, &Downloader::updateDataReadProgress);
}

QString Downloader::filePath() const
{
    return file_.fileName();
}

void Downloader::cancelDownload()
{
    // The flag is set before abort so that the finished signal abort leads to finds it and
    // httpFinished discards the file without reporting a failure.
    cancelled_ = true;
    if (reply_)
        reply_->abort();
    emit downloadCancel();
}

void Downloader::abortAsFailure()
{
    // Set before abort, so httpFinished treats the ending as a failure whatever error code the
    // reply reports.
    failed_ = true;
    reply_->abort();
}

void Downloader::httpReadyRead()
{
    if (cancelled_ || failed_)
        return;
    const QByteArray chunk = reply_->readAll();
    // Checked before writing: with a 10 MB limit and 9.5 MB written, a 1 MB chunk gives 10.5 MB
    // and the download is aborted instead of written.
    if (written_ + chunk.size() > sizeLimit_) {
        abortAsFailure();
        return;
    }
    // A short write, such as on a full disk, also ends the download as a failure.
    if (file_.write(chunk) != chunk.size()) {
        abortAsFailure();
        return;
    }
    written_ += chunk.size();
}

void Downloader::updateDataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    if (cancelled_ || failed_)
        return;
    // An announced total above the limit stops the download before its bytes arrive; an unknown
    // total is -1 and passes.
    if (totalBytes > sizeLimit_) {
        abortAsFailure();
        return;
    }
    // For example 5242880 bytes shows as "5"; an unknown total shows as "?".
    const QString total = totalBytes < 0 ? QString("?") : QString::number(totalBytes / bytesPerMB);
    // With an unknown total the maximum becomes 0, which makes the dialog a busy indicator.
    progress_->setMaximum(int(qMax<qint64>(totalBytes, 0)));
    progress_->setValue(int(bytesRead));
    progress_->setLabelText(tr("Downloading update: %1 MB of %2 MB").arg(bytesRead / bytesPerMB).arg(total));
}

void Downloader::httpFinished()
{
    // reply_ is cleared first so a later cancelDownload does not abort a finished reply;
    // deleteLater keeps the reply readable for the rest of this handler.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    progress_->hide();
    if (cancelled_) {
        discardFile();
        close();
        return;
    }
    // The file is flushed and closed before anything else so the signature check reads it complete
    // from disk.
    file_.flush();
    file_.close();
    if (failed_ || reply->error() != QNetworkReply::NoError) {
        fail();
        return;
    }
    // Only the path is extended, so "…/app_setup.exe" becomes "…/app_setup.exe.sig" on the same
    // host.
    QUrl signatureUrl = url_;
    signatureUrl.setPath(url_.path() + ".sig");
    reply_ = manager_.get(request(signatureUrl));
    connect(reply_, &QNetworkReply::finished, this, &Downloader::signatureFinished);
}

void Downloader::signatureFinished()
{
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    // One byte more than a signature is read, so an overlong body gives 65 bytes and fails the
    // size check in signatureMatches instead of being cut to 64.
    const QByteArray signature = reply->read(signatureBytes + 1);
    // The name checked is the one that was requested, taken from url_, not one the server
    // supplies.
    if (reply->error() != QNetworkReply::NoError ||
        !signatureMatches(filePath(), url_.fileName(), signature, publicKey_)) {
        refuse();
        return;
    }
    signature_ = signature;
    // The file becomes executable only after its signature has matched.
    file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    close();
    emit downloadComplete();
}

void Downloader::discardFile()
{
    file_.close();
    file_.remove();
    if (folder_)
        folder_->remove();
}

// Failed and refused endings both delete the file; they differ only in the signal emitted.
void Downloader::fail()
{
    discardFile();
    close();
    emit downloadFailed();
}

void Downloader::refuse()
{
    discardFile();
    close();
    emit downloadRefused();
}

} // namespace Zantor::Update
