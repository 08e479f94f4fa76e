#include "app/help/helpkey.h"

#include "app/help/helpwindow.h"

#include <QApplication>
#include <QKeyEvent>

THelpKey::THelpKey(std::function<THelpWindow &()> helpWindow, QObject *parent)
    : QObject(parent), m_helpWindow(std::move(helpWindow))
{
    qApp->installEventFilter(this);
}

bool THelpKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        THelpWindow &help = m_helpWindow();
        if (window != &help)
            help.showPage(window->property("helpPage").toString());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
