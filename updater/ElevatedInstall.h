#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Zantor::Update {

// The side of an install that runs with the administrator's rights (started through the
// elevation helper as "Update -install ..."). The downloaded installer lies in a folder the
// user owns, where it could be replaced between the user's check and this run: so its bytes
// are first copied into a new folder only this side can write, the copy is checked against
// the release signature with the key of the system file, and only the copy is run.

// The arguments of that run for an installer, its signature and the installer's own arguments.
QStringList elevatedInstallArguments(const QString& installer, const QByteArray& signature,
                                     const QStringList& installerArguments);

// Copies, checks and runs the installer and waits for it; its exit code, or
// installRefusedCode when the copy is not the signed installer (nothing is run then), or
// installFailedCode when it could not be copied or run. The copy is removed afterwards.
int installVerified(const QString& installer, const QByteArray& signature,
                    const QStringList& installerArguments);

constexpr int installRefusedCode = 3;
constexpr int installFailedCode = 4;

} // namespace Zantor::Update
