#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Zantor::Platform {

// The settings of one (organisation, application) pair: read from the user's folder first,
// then from the machine-wide folders; written to the user's folder only.
class QtSettingsLookup
{
  public:
    QtSettingsLookup(const QString& organisation, const QString& application);

    // The first value of key found, or defaultValue.
    QVariant value(const QString& key, const QVariant& defaultValue = {}) const;
    // The keys directly inside group in any scope, user scope first, without repeats.
    QStringList childKeys(const QString& group) const;
    void setValue(const QString& key, const QVariant& value);

  private:
    // The user's file first, then the machine-wide ones.
    QStringList files() const;
    static QVariant firstValue(const QStringList& files, const QString& key, const QVariant& defaultValue);

    QString organisation_;
    QString application_;
};

} // namespace Zantor::Platform
