#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The info window: name and version, the copyright notice and the licence
// terms. It is not modal, so the code that opens it goes on at once (a run
// keeps computing generations behind it), yet while it is shown the main
// window is disabled and the user can act only here. Closing it by "OK",
// the close box, the window menu, Alt+F4 or Escape hides it and enables the
// main window again; it keeps its place for the next opening. "Hilfe" beside
// "OK" asks for the help window.
class TInfoBox : public QWidget
{
    Q_OBJECT

public:
    // The box has `windowColour` as its window colour, whatever colour
    // mainWindow is given. mainWindow, the window the box disables while it
    // is open, must outlive the box.
    TInfoBox(QWidget *mainWindow, const QColor &windowColour);

    QPushButton *OKButton;
    QPushButton *HelpButton; // "Hilfe"
    QPlainTextEdit *Memo1;
    QLabel *InfoLabel;

    // Shows the box (centred on the screen the first time, afterwards where
    // it was left), disables the main window and sets the label to
    // "<name> - Version <version>" with the copyright notice on a second line.
    void ShowInfo(const QString &name, const QString &version);

    void OKButtonClick();

signals:
    // "Hilfe" was pressed.
    void helpRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate(const QColor &windowColour);
    void FormClose();

    QWidget *m_mainWindow;
    bool m_placed = false;
};
