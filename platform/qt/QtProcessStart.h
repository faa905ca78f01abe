#pragma once

#include <QString>
#include <QStringList>

namespace Zantor::Platform {

// A program with its arguments, started without a shell.
struct QtCommand
{
    QString program;
    QStringList arguments;
};

// The command that runs program with arguments with administrator rights through the
// desktop's elevation helper; without a helper (empty) the program runs as it is.
QtCommand elevatedCommand(const QString& helper, const QString& program, const QStringList& arguments);

// The file name of a program called base on this system, and its path inside folder.
QString executableName(const QString& base);
QString executablePath(const QString& folder, const QString& base);

} // namespace Zantor::Platform
