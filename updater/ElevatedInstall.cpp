/*
 * Builds the arguments of the elevated install run and, inside that run, copies the installer into
 * a new temporary folder, verifies the copy against the release signature with
 * UpdateSettings::publicKey, and runs only that copy. copyPrivately caps the copy at
 * maxInstallerBytes and refuses to overwrite an existing file. The folder is local to
 * installVerified, so it and the copy are removed on every return path. The installer's own exit
 * code is passed back unchanged.
 */
#include "updater/ElevatedInstall.h"

#include "updater/SignatureCheck.h"
#include "updater/UpdateConstants.h"
#include "updater/UpdateSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace Zantor::Update {

namespace {

// Copies in 1 MiB reads.
constexpr qint64 chunkBytes = 1 << 20;

// Copies source to target, written by this process alone and not beyond the largest installer.
bool copyPrivately(const QString& source, const QString& target)
{
    QFile from(source);
    QFile to(target);
    // NewOnly makes the open fail if the target already exists, and the new file is readable and
    // writable by its owner only.
    if (!from.open(QIODevice::ReadOnly) ||
        !to.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    qint64 copied = 0;
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(chunkBytes);
        copied += chunk.size();
        // An empty read before the end is a read error; the running total is checked before
        // writing, so an oversized source stops at the chunk that crosses the limit.
        if (chunk.isEmpty() || copied > maxInstallerBytes || to.write(chunk) != chunk.size())
            return false;
    }
    return to.flush();
}

} // namespace

QStringList elevatedInstallArguments(const QString& installer, const QByteArray& signature,
                                     const QStringList& installerArguments)
{
    // The signature travels as hex text: 64 bytes become 128 characters.
    return QStringList{"-install", installer, QString::fromLatin1(signature.toHex())} + installerArguments;
}

int installVerified(const QString& installer, const QByteArray& signature,
                    const QStringList& installerArguments)
{
    // Every return from here on removes the folder and whatever was copied into it.
    const QTemporaryDir folder(QDir::tempPath() + "/" + application + "-install-XXXXXX");
    if (!folder.isValid())
        return installFailedCode;
    // Only the file name is kept, and the signature is checked under that name, so the copy must
    // be the signed installer of that exact name.
    const QString fileName = QFileInfo(installer).fileName();
    const QString copy = folder.filePath(fileName);
    if (!copyPrivately(installer, copy))
        return installFailedCode;
    if (!signatureMatches(copy, fileName, signature, UpdateSettings::publicKey()))
        return installRefusedCode;
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess process;
    // The installer's output goes to this process's own channels.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(copy, installerArguments);
    // No timeout: the call waits as long as the installer runs, and a crash counts as a failure
    // rather than an exit code.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return installFailedCode;
    return process.exitCode();
}

} // namespace Zantor::Update
