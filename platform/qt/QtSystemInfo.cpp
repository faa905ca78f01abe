/*
 * Only Qt's "i386" architecture name gets no suffix; "x86_64" and "arm64" alike give "(x64)".
 */
#include "platform/qt/QtSystemInfo.h"

#include <QSysInfo>

namespace Zantor::Platform {

QString architectureSuffix(const QString& cpuArchitecture)
{
    return cpuArchitecture == "i386" ? QString() : QString("(x64)");
}

QString architectureSuffix()
{
    return architectureSuffix(QSysInfo::currentCpuArchitecture());
}

} // namespace Zantor::Platform
