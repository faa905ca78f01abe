/*
 * Builds commands for starting programs. With helper "h", program "p" and arguments {"-x"},
 * elevation gives program "h" with arguments {"p", "-x"}.
 */
#include "platform/qt/QtProcessStart.h"

#include <QDir>

namespace Zantor::Platform {

QtCommand elevatedCommand(const QString& helper, const QString& program, const QStringList& arguments)
{
    if (helper.isEmpty())
        return {program, arguments};
    return {helper, QStringList{program} + arguments};
}

QString executableName(const QString& base)
{
#ifdef Q_OS_WIN
    return base + ".exe";
#else
    return base;
#endif
}

QString executablePath(const QString& folder, const QString& base)
{
    return QDir(folder).filePath(executableName(base));
}

} // namespace Zantor::Platform
