#pragma once

#include <QString>
#include <QStringList>

namespace Zantor::Update {

inline const QString organisation = "Zantor";
inline const QString application = "Update";
inline const QString ownVersion = "0.2.0";
inline const QStringList knownNames = {"Update", "Orvane"};

// The download server's folder; the machine-wide setting "Download_URL" of ("Zantor", "Update")
// replaces it.
inline const QString defaultBaseUrl = "https://www.zantor.com/downloads";
// The release key that signs installers (Ed25519, hex); the machine-wide setting
// "Update_Public_Key" of ("Zantor", "Update") replaces it.
inline const QString defaultPublicKey = "99fe44a64813113b2e8e41f1daa737617e972c0215122971679d09e8245c135c";

// No installer is larger; a bigger announced size is not believed, a bigger download fails.
constexpr qint64 maxInstallerBytes = qint64(1) << 30;

inline QString productTitle()
{
    return organisation + " " + application;
}

} // namespace Zantor::Update
