/*
 * Turns the updater's arguments into a CommandLine request, and builds the version and usage texts
 * it prints. programArguments drops the program name, so parseCommandLine sees only the options.
 */
#include "updater/CommandLine.h"

#include "updater/UpdateConstants.h"

#include <QCoreApplication>

namespace Zantor::Update {

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine result;
    // "-install" counts only as the first argument with at least two values after it. Everything
    // from the fourth argument on goes to the installer untouched, and no other flag is read.
    if (arguments.size() >= 3 && arguments[0] == "-install") {
        result.request = CommandLine::Request::Install;
        result.installer = arguments[1];
        result.signature = QByteArray::fromHex(arguments[2].toLatin1());
        result.installerArguments = arguments.mid(3);
        return result;
    }
    result.menu = arguments.contains("-menu");
    result.self = arguments.contains("-self");
    // The first of "-version", "-help" or "-name" ends the scan, so "-help -version" asks for
    // Help.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "-version") {
            result.request = CommandLine::Request::Version;
            break;
        }
        if (argument == "-help") {
            result.request = CommandLine::Request::Help;
            break;
        }
        if (argument == "-name" && i + 1 < arguments.size()) {
            const QString& value = arguments[i + 1];
            // An unknown name still stops the scan but leaves name unset; "A_B" becomes "A B".
            if (knownNames.contains(value))
                result.name = QString(value).replace('_', ' ');
            break;
        }
    }
    // "-self" overrides any "-name" and clears "-menu".
    if (result.self) {
        result.name = application;
        result.menu = false;
    }
    return result;
}

QStringList programArguments(int argc, const char* const argv[])
{
    QStringList result;
    // Starts at 1 to skip argv[0], the program itself.
    for (int i = 1; i < argc; ++i)
        result << QString::fromLocal8Bit(argv[i]);
    return result;
}

QString versionText()
{
    return QCoreApplication::translate("CommandLine", "Current version of ") + organisation + " " +
           application + ": " + ownVersion;
}

QString usageText(const QString& program)
{
    return "Usage:\n" + program + " -name <AppName> [-menu]\n" + program + " -self\n" + program +
           " -version\n" + program + " -help";
}

} // namespace Zantor::Update
