// orvane-sign-release: makes the release key and signs installers for the updater.
//
//   orvane-sign-release --new-key KEYFILE      writes a new private key (readable by its owner
//                                              only; an existing file is never replaced)
//   orvane-sign-release KEYFILE INSTALLER      writes INSTALLER.sig
//
// Both print the public key (hex) that belongs in "Update_Public_Key" of the machine-wide
// settings. The key file holds the 32-byte Ed25519 seed in hex. Exit code 0 on success, 1
// with the failure message on standard error.

#include "updater/SignatureCheck.h"

#include <QFile>
#include <QString>

#include <sodium.h>

#include <cstdio>

using namespace Zantor::Update;

namespace {

struct KeyPair
{
    QByteArray publicKey{publicKeyBytes, 0};
    QByteArray secretKey{secretKeyBytes, 0};
};

int failure(const QString& message)
{
    std::fprintf(stderr, "orvane-sign-release: %s\n", qPrintable(message));
    return 1;
}

KeyPair keysOf(const QByteArray& seed)
{
    KeyPair keys;
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                             reinterpret_cast<unsigned char*>(keys.secretKey.data()),
                             reinterpret_cast<const unsigned char*>(seed.constData()));
    return keys;
}

void printPublicKey(const KeyPair& keys)
{
    std::printf("public key %s\n", keys.publicKey.toHex().constData());
}

int newKey(const QString& keyPath)
{
    QByteArray seed(crypto_sign_SEEDBYTES, 0);
    randombytes_buf(seed.data(), static_cast<size_t>(seed.size()));
    QFile file(keyPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failure("cannot create " + keyPath + " (it must not exist yet)");
    if (file.write(seed.toHex() + "\n") <= 0 || !file.flush())
        return failure("cannot write " + keyPath);
    printPublicKey(keysOf(seed));
    return 0;
}

int sign(const QString& keyPath, const QString& installerPath)
{
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly))
        return failure("cannot read " + keyPath);
    const QByteArray hex = keyFile.read(4 * crypto_sign_SEEDBYTES).trimmed();
    const QByteArray seed = QByteArray::fromHex(hex);
    if (hex.size() != 2 * crypto_sign_SEEDBYTES || seed.size() != crypto_sign_SEEDBYTES)
        return failure(keyPath + " does not hold a key (64 hexadecimal digits)");
    const KeyPair keys = keysOf(seed);
    const QByteArray signature = releaseSignature(installerPath, keys.secretKey);
    if (signature.isEmpty())
        return failure("cannot read " + installerPath);
    QFile out(installerPath + ".sig");
    if (!out.open(QIODevice::WriteOnly) || out.write(signature) != signature.size() || !out.flush())
        return failure("cannot write " + out.fileName());
    printPublicKey(keys);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (sodium_init() < 0)
        return failure("libsodium cannot start");
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc == 3 && first == "--new-key")
        return newKey(QString::fromLocal8Bit(argv[2]));
    if (argc == 3)
        return sign(first, QString::fromLocal8Bit(argv[2]));
    return failure("usage: orvane-sign-release --new-key KEYFILE | orvane-sign-release KEYFILE INSTALLER");
}
