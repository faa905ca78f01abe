/*
 * Signs and verifies releases with libsodium's multi-part Ed25519. addReleaseMessage feeds the
 * same message into both: the file name in UTF-8, one zero byte, then the file read in 1 MiB
 * chunks, so the name and content are covered together. signatureMatches checks the sizes of
 * signature and key before reading the file and is true only when libsodium accepts the signature;
 * releaseSignature returns an empty array on any failure.
 */
#include "updater/SignatureCheck.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace Zantor::Update {

namespace {

constexpr qint64 chunkBytes = 1 << 20;

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// Feeds the signed message of a release into state; false when the file cannot be read.
bool addReleaseMessage(crypto_sign_state& state, const QString& filePath, const QString& fileName)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name = fileName.toUtf8();
    // The state is initialised here, so every call starts a fresh message.
    crypto_sign_init(&state);
    crypto_sign_update(&state, bytes(name), static_cast<unsigned long long>(name.size()));
    const unsigned char separator = 0;
    // The zero byte marks where the name ends, so "a" with content "bc" and "ab" with content "c"
    // give different messages.
    crypto_sign_update(&state, &separator, 1);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(chunkBytes);
        // An empty read before the end is a read error, and the whole check fails.
        if (chunk.isEmpty())
            return false;
        crypto_sign_update(&state, bytes(chunk), static_cast<unsigned long long>(chunk.size()));
    }
    return true;
}

} // namespace

bool signatureMatches(const QString& filePath, const QString& fileName, const QByteArray& signature,
                      const QByteArray& publicKey)
{
    // Wrong sizes are refused before libsodium sees the buffers; sodium_init may be called more
    // than once and fails only below zero.
    if (signature.size() != signatureBytes || publicKey.size() != publicKeyBytes || sodium_init() < 0)
        return false;
    crypto_sign_state state;
    if (!addReleaseMessage(state, filePath, fileName))
        return false;
    // libsodium returns 0 only for a valid signature.
    return crypto_sign_final_verify(&state, bytes(signature), bytes(publicKey)) == 0;
}

QByteArray releaseSignature(const QString& filePath, const QByteArray& secretKey)
{
    if (secretKey.size() != secretKeyBytes || sodium_init() < 0)
        return {};
    crypto_sign_state state;
    if (!addReleaseMessage(state, filePath, QFileInfo(filePath).fileName()))
        return {};
    // The buffer is sized to the full signature, as crypto_sign_final_create writes it.
    QByteArray signature(signatureBytes, 0);
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             bytes(secretKey));
    return signature;
}

} // namespace Zantor::Update
