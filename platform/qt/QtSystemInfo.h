#pragma once

#include <QString>

namespace Zantor::Platform {

// The suffix installers of 64-bit builds carry: "(x64)" on every processor but 32-bit x86.
QString architectureSuffix(const QString& cpuArchitecture);
// The suffix for the processor this program runs on.
QString architectureSuffix();

} // namespace Zantor::Platform
