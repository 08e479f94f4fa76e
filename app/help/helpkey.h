#pragma once

#include <QObject>

#include <functional>

class THelpWindow;

// F1 in any window of the program opens the help on the page that window
// names in its property "helpPage" ("Regel wählen" the rules,
// "Musterbibliothek" its own), otherwise on its first page; in the help
// window itself it does nothing. The main window binds F1 to its "Hilfe…"
// item, whose shortcut comes before this filter. `helpWindow` gives the
// help window, made when it is first asked for, so that a start does not
// pay for a window most starts never open.
class THelpKey : public QObject
{
    Q_OBJECT

public:
    THelpKey(std::function<THelpWindow &()> helpWindow, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<THelpWindow &()> m_helpWindow;
};
