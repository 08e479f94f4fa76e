#include "app/applicationtitle.h"
#include "app/tform1.h"
#include "app/translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    installGermanTranslations(application);

    // Closing the main window ends the event loop and with it the program.
    TForm1 form1;
    form1.show();
    return application.exec();
}
