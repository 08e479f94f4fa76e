#include "app/applicationstyle.h"
#include "app/applicationtitle.h"
#include "app/tform1.h"
#include "app/translations.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A save that goes beyond the process's file-size limit then fails with
    // an error the window shows, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication application(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    QApplication::setStyle(new TApplicationStyle);
    installGermanTranslations(application);

    // Closing the main window ends the event loop and with it the program.
    TForm1 form1;
    form1.show();
    return application.exec();
}
