#pragma once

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
        Help
    };

    Request request = Request::Check;
    // The known application to update ("_" read as a space), "Update" in self mode; empty when
    // no valid name was given.
    QString name;
    bool menu = false;
    bool self = false;
};

// Reads the arguments that follow the program name.
CommandLine parseCommandLine(const QStringList& arguments);

// The texts "-version" and "-help" show; program is the program's file name.
QString versionText();
QString usageText(const QString& program);

} // namespace Zantor::Update
