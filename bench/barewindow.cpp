// The yardstick for the program's start: a bare Qt window of the main
// window's size, shown and left running, as the display benchmark starts
// the program itself.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(862, 572);
    window.setWindowTitle(QStringLiteral("Qt"));
    window.show();
    return application.exec();
}
