#pragma once

#include <QImage>
#include <QTextBrowser>

class QMenu;

// Shows the help's pages, which are built into the program as resources
// under qrc:/hilfe/. Three things in them are made when a page is loaded,
// from the program itself, so that they always show what the program does:
// the comment <!--MENÜ--> becomes the table of the popup menu's items, the
// comment <!--TASTEN--> the table of every key of the shortcut list, and an
// image "objekt:NAME" is the picture of the object that the objects panel's
// button NAME places.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    // `menu` is the window's popup menu; it must outlive the browser.
    explicit THelpBrowser(const QMenu &menu, QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

    // The table rows of the menu's items with their keys (submenus indented).
    static QString menuTable(const QMenu &menu);
    // The table rows of the shortcut list.
    static QString shortcutTable();
    // The picture of the object named `name` ("Blinker" or a button of the
    // objects panel); a null image for a name that is none.
    static QImage objectPicture(const QString &name);

private:
    const QMenu &m_menu;
};
