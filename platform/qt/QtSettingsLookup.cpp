/*
 * Reads and writes the INI files of one organisation and application pair, found through Qt's
 * generic config locations. value and childKeys open every file in files() order on each call, so
 * the user's file shadows the machine-wide ones, and setValue writes only the first file.
 */
#include "platform/qt/QtSettingsLookup.h"

#include <QSettings>
#include <QStandardPaths>

namespace Zantor::Platform {

QtSettingsLookup::QtSettingsLookup(const QString& organisation, const QString& application)
    : organisation_(organisation), application_(application)
{
}

QStringList QtSettingsLookup::files() const
{
    // The user's folder ($XDG_CONFIG_HOME) comes first, the machine-wide ones ($XDG_CONFIG_DIRS) after.
    QStringList result;
    // For organisation "O", application "A" and a location ~/.config, this gives
    // ~/.config/O/A.conf.
    const QString relative = "/" + organisation_ + "/" + application_ + ".conf";
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        result << folder + relative;
    return result;
}

QVariant QtSettingsLookup::firstValue(const QStringList& files, const QString& key,
                                      const QVariant& defaultValue)
{
    for (const QString& file : files) {
        const QSettings settings(file, QSettings::IniFormat);
        // This tests contains rather than the value, so a key the user's file sets to an empty
        // value still hides the machine-wide values.
        if (settings.contains(key))
            return settings.value(key);
    }
    return defaultValue;
}

QVariant QtSettingsLookup::value(const QString& key, const QVariant& defaultValue) const
{
    return firstValue(files(), key, defaultValue);
}

QStringList QtSettingsLookup::childKeys(const QString& group) const
{
    QStringList result;
    for (const QString& file : files()) {
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup(group);
        for (const QString& key : settings.childKeys())
            if (!result.contains(key))
                result << key;
    }
    return result;
}

void QtSettingsLookup::setValue(const QString& key, const QVariant& value)
{
    QSettings settings(files().first(), QSettings::IniFormat);
    settings.setValue(key, value);
}

} // namespace Zantor::Platform
