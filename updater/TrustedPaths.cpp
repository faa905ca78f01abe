/*
 * Holds one process-wide TrustedPaths record, built on first use from the build-time paths;
 * replaceTrustedPaths overwrites it, and installProgram falls back to the running program.
 */
#include "updater/TrustedPaths.h"

#include <QCoreApplication>

namespace Zantor::Update {

namespace {

TrustedPaths& paths()
{
    // The third field, installProgram, starts empty, so the running program installs itself.
    static TrustedPaths current{ORVANE_UPDATE_SYSTEM_CONFIG, ORVANE_PKEXEC, {}};
    return current;
}

} // namespace

const TrustedPaths& trustedPaths()
{
    return paths();
}

void replaceTrustedPaths(const TrustedPaths& replacement)
{
    paths() = replacement;
}

QString installProgram()
{
    return paths().installProgram.isEmpty() ? QCoreApplication::applicationFilePath()
                                            : paths().installProgram;
}

} // namespace Zantor::Update
