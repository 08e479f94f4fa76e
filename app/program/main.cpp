#include "app/program/applicationicon.h"
#include "app/program/applicationstyle.h"
#include "app/program/applicationtitle.h"
#include "app/program/applicationversion.h"
#include "app/program/translations.h"
#include "app/terminal/commandline.h"
#include "app/terminal/terminaltask.h"
#include "app/window/programstart.h"
#include "app/window/tform1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Reads the command line before any window system is needed, so that
// --help, --version and a wrong call work in a terminal without a display.
// Qt's own window-system options (-platform, -style, ...) are therefore not
// accepted; their environment variables (QT_QPA_PLATFORM, ...) are.
CommandLineRequest readProgramCommandLine(int argc, char *argv[])
{
    // A start without arguments (the desktop's menu) has nothing to read and
    // saves the terminal's application object and its translations.
    if (argc <= 1)
        return {};
    QCoreApplication terminal(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle());
    QCoreApplication::setApplicationVersion(applicationVersion());
    installGermanTranslations(terminal);
    // Qt has taken its own options out of argc and argv by now.
    return readCommandLine(commandLineArguments(argc, argv));
}

} // namespace

int main(int argc, char *argv[])
{
    // A save that goes beyond the process's file-size limit then fails with
    // an error the window shows, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    const CommandLineRequest request = readProgramCommandLine(argc, argv);
    if (request.exitStatus) {
        std::fputs(request.message.toLocal8Bit().constData(), *request.exitStatus == 0 ? stdout : stderr);
        return *request.exitStatus;
    }
    // A series or a census runs in the terminal, without a display.
    if (request.task != CommandLineRequest::TerminalTask::None) {
        QCoreApplication terminal(argc, argv);
        installGermanTranslations(terminal);
        QFile out, err;
        if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
            return 2;
        return runTerminalTask(request, out, err, isatty(STDERR_FILENO) == 1);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    QApplication::setApplicationVersion(applicationVersion());
    QApplication::setDesktopFileName(desktopId());
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setStyle(new TApplicationStyle);
    installGermanTranslations(application);

    // Closing the main window ends the event loop and with it the program.
    const std::unique_ptr<TForm1> form1 = showMainWindow(request.patternFile, request.startTempo);
    return application.exec();
}
