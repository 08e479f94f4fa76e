#pragma once

#include <QWidget>

class QMenu;
class QPushButton;
class QTextBrowser;
class THelpBrowser;

// "Hilfe": the table of contents on the left, the pages on the right, with
// "Zurück" and "Vor" through the pages seen. A window of its own, not a
// child of the main window, so that it stays usable while the info window
// has the main window disabled. F1 in any window of the program opens it
// (THelpKey). Opened while a modal dialog waits for an answer, it is modal
// itself, so that it can be read and closed before the dialog is answered.
class THelpWindow : public QWidget
{
    Q_OBJECT

public:
    // `menu` is the main window's popup menu, which the first page shows; it
    // must outlive the help window.
    explicit THelpWindow(const QMenu &menu);

    QTextBrowser *Contents;
    THelpBrowser *Pages;
    QPushButton *BackButton;
    QPushButton *ForwardButton;

    // Shows the window, raised, with `page` (a file name of the pages, such
    // as "regeln.html", or empty for the first page); "Zurück" leads to the
    // page shown before.
    void showPage(const QString &page = {});

    // Where the pages are: qrc:/hilfe/PAGE.
    static QUrl pageUrl(const QString &page);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
