/*
 * Runs the updater from its command line to its exit code. The arguments are parsed first; an
 * install request runs the elevated install without a display, "-version" and "-help" show a
 * message box and end with 1, and anything else runs one check in MainWidget, whose finished code
 * becomes the result of the event loop.
 */
#include "updater/Program.h"

#include "updater/CommandLine.h"
#include "updater/ElevatedInstall.h"
#include "updater/MainWidget.h"
#include "updater/UpdateConstants.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace Zantor::Update {

int runUpdater(int argc, char* argv[])
{
    // Read before the application object takes its own options (such as "-name") out of argv.
    const CommandLine commandLine = parseCommandLine(programArguments(argc, argv));
    if (commandLine.request == CommandLine::Request::Install) {
        // Runs with the administrator's rights and without the user's display.
        QCoreApplication app(argc, argv);
        return installVerified(commandLine.installer, commandLine.signature, commandLine.installerArguments);
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    QCoreApplication::setApplicationVersion(ownVersion);

    // The version and help texts both end the program with 1.
    if (commandLine.request == CommandLine::Request::Version) {
        QMessageBox::information(nullptr, productTitle(), versionText());
        return 1;
    }
    if (commandLine.request == CommandLine::Request::Help) {
        QMessageBox::information(nullptr, productTitle(),
                                 usageText(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        return 1;
    }

    MainWidget mainWidget(commandLine);
    // Queued, so a finished emitted during start, before exec runs, still reaches exit once the
    // event loop starts.
    QObject::connect(&mainWidget, &MainWidget::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    mainWidget.start();
    return app.exec();
}

} // namespace Zantor::Update
