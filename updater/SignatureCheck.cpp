#include "updater/SignatureCheck.h"

#include <QFile>

#include <sodium.h>

namespace Zantor::Update {

bool signatureMatches(const QString& filePath, const QByteArray& signature, const QByteArray& publicKey)
{
    if (signature.size() != signatureBytes || publicKey.size() != publicKeyBytes || sodium_init() < 0)
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const unsigned char nothing = 0;
    const unsigned char* message = &nothing;
    if (file.size() > 0)
        message = file.map(0, file.size());
    if (!message)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()), message,
                                       static_cast<unsigned long long>(file.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

} // namespace Zantor::Update
