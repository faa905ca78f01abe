#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Zantor::Update {

// What the command line asks for.
struct CommandLine
{
    enum class Request
    {
        Check,
        Version,
        Help,
        // "-install <installer> <signature in hex> [installer arguments...]", first on the line:
        // the elevated side of an install (ElevatedInstall).
        Install
    };

    Request request = Request::Check;
    // The known application to update ("_" read as a space), "Update" in self mode; empty when
    // no valid name was given.
    QString name;
    bool menu = false;
    bool self = false;
    // Install only.
    QString installer;
    QByteArray signature;
    QStringList installerArguments;
};

// Reads the arguments that follow the program name.
CommandLine parseCommandLine(const QStringList& arguments);

// The arguments after the program name, as the program was given them. Call it before the
// application object exists: Qt's X11 platform takes some arguments as its own and removes
// them from argv, "-name <value>" among them.
QStringList programArguments(int argc, const char* const argv[]);

// The texts "-version" and "-help" show; program is the program's file name.
QString versionText();
QString usageText(const QString& program);

} // namespace Zantor::Update
