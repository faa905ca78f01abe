#pragma once

#include <QByteArray>
#include <QString>

namespace Zantor::Update {

// Bytes of a detached Ed25519 signature and of its keys.
constexpr int signatureBytes = 64;
constexpr int publicKeyBytes = 32;
constexpr int secretKeyBytes = 64;

// A release signature covers the installer's file name (which holds the product and the
// version) together with its bytes, so that a signed installer of another product or of an
// older version cannot pass for the one asked for. The signed message is the file name in
// UTF-8, one zero byte and the file's bytes, signed with libsodium's multi-part Ed25519.

// True when signature is the release signature of the file at filePath under fileName.
bool signatureMatches(const QString& filePath, const QString& fileName, const QByteArray& signature,
                      const QByteArray& publicKey);

// The release signature of the file at filePath under its own file name; empty when the
// file cannot be read or the key is not a secret key.
QByteArray releaseSignature(const QString& filePath, const QByteArray& secretKey);

} // namespace Zantor::Update
