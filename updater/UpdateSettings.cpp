/*
 * Reads and writes the updater's settings. Per-user values go through QtSettingsLookup under the
 * organisation and an application name. The server and the key come only from the INI file that
 * trustedPaths names, with the built-in defaults when that file lacks them.
 */
#include "updater/UpdateSettings.h"

#include "platform/qt/QtSettingsLookup.h"
#include "updater/TrustedPaths.h"
#include "updater/UpdateConstants.h"

#include <QRegularExpression>
#include <QSettings>

namespace Zantor::Update {

namespace {

Platform::QtSettingsLookup ownSettings()
{
    return Platform::QtSettingsLookup(organisation, application);
}

QVariant trustedValue(const QString& key, const QString& defaultValue)
{
    // The file is opened on every read, so a record set by replaceTrustedPaths takes effect on the
    // next call.
    const QSettings settings(trustedPaths().settingsFile, QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString skippedGroup(const QString& name)
{
    return "Skipped/" + name;
}

} // namespace

QString UpdateSettings::installedVersion(const QString& name)
{
    return Platform::QtSettingsLookup(organisation, name).value("Version").toString();
}

QString UpdateSettings::installDir()
{
    return ownSettings().value("Install_Dir").toString();
}

QStringList UpdateSettings::skippedVersions(const QString& name)
{
    QStringList versions = ownSettings().childKeys(skippedGroup(name));
    versions.removeAll(".");
    return versions;
}

void UpdateSettings::skipVersion(const QString& name, const QString& version)
{
    // The version is the key and the value stays empty: a key's presence alone marks a version
    // skipped.
    ownSettings().setValue(skippedGroup(name) + "/" + version, QString());
}

QString UpdateSettings::baseUrl()
{
    return trustedValue("Download_URL", defaultBaseUrl).toString();
}

QByteArray UpdateSettings::publicKey()
{
    static const QRegularExpression hexKey("^[0-9a-fA-F]{64}$");
    const QString text = trustedValue("Update_Public_Key", defaultPublicKey).toString();
    // Anything but exactly 64 hex digits (32 bytes) gives an empty key, never a short one.
    if (!hexKey.match(text).hasMatch())
        return {};
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace Zantor::Update
