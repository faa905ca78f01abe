#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Zantor::Update {

// The settings the updater reads and writes, each under its (organisation, application)
// pair, the user's value first and the machine-wide value as fall-back. The two that decide
// what is trusted, the server and the signing key, come from the system file fixed when the
// program was built (TrustedPaths) alone: whatever can write the user's settings or set the
// user's environment must not choose what gets installed with the administrator's rights.
class UpdateSettings
{
  public:
    // The installed version of application name ("Version"); empty when not installed.
    static QString installedVersion(const QString& name);
    // The folder of the installed updater ("Install_Dir").
    static QString installDir();
    // The versions of name the user chose to skip (group "Skipped"/name).
    static QStringList skippedVersions(const QString& name);
    static void skipVersion(const QString& name, const QString& version);
    // The download server's folder ("Download_URL", system file only).
    static QString baseUrl();
    // The 32-byte key installers are signed with ("Update_Public_Key", hex, system file only);
    // empty when the setting does not hold a key.
    static QByteArray publicKey();
};

} // namespace Zantor::Update
