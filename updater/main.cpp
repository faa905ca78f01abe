#include "updater/CommandLine.h"
#include "updater/MainWidget.h"
#include "updater/UpdateConstants.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

using namespace Zantor::Update;

int main(int argc, char* argv[])
{
    // Read before the application object takes its own options (such as "-name") out of argv.
    const CommandLine commandLine = parseCommandLine(programArguments(argc, argv));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    QCoreApplication::setApplicationVersion(ownVersion);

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
    QObject::connect(&mainWidget, &MainWidget::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    mainWidget.start();
    return app.exec();
}
