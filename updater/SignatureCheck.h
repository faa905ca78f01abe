#pragma once

#include <QByteArray>
#include <QString>

namespace Zantor::Update {

// Bytes of a detached Ed25519 signature and of its public key.
constexpr int signatureBytes = 64;
constexpr int publicKeyBytes = 32;

// True when signature is the detached Ed25519 signature of the whole file under publicKey.
bool signatureMatches(const QString& filePath, const QByteArray& signature, const QByteArray& publicKey);

} // namespace Zantor::Update
