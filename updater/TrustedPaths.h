#pragma once

#include <QString>

namespace Zantor::Update {

// Where the updater takes what it trusts from. These are fixed when the program is built and
// never come from the environment, which any program of the user can set: the system file
// that names the download server and the release key, the elevation helper, and the program
// that checks and runs an installer with the administrator's rights.
struct TrustedPaths
{
    // "Download_URL" and "Update_Public_Key" (ORVANE_UPDATE_SYSTEM_CONFIG when building,
    // "/etc/xdg/Zantor/Update.conf" by default).
    QString settingsFile;
    // pkexec by its absolute path (ORVANE_PKEXEC when building, "/usr/bin/pkexec" by default).
    QString elevationHelper;
    // Empty: the running program itself.
    QString installProgram;
};

const TrustedPaths& trustedPaths();

// For test programs, which stand in for the system's files; the shipped program never calls it.
void replaceTrustedPaths(const TrustedPaths& paths);

// The program that installs with the administrator's rights.
QString installProgram();

} // namespace Zantor::Update
