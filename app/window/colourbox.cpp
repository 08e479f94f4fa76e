/*
 * Makes a read-only line edit behave as a button, so that mouse, keyboard and assistive technology
 * all end in the same clicked() signal. The mouse handlers share m_pressed: the press notes
 * whether the left button went down, and the release decides whether that makes a click. Keys and
 * the accessible press action go through click() instead.
 */
#include "app/window/colourbox.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class AccessibleColourBox : public QAccessibleWidget
{
public:
    explicit AccessibleColourBox(TColourBox *box)
        : QAccessibleWidget(box, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            static_cast<TColourBox *>(widget())->click();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

} // namespace

TColourBox::TColourBox(int tag, QWidget *parent)
    : QLineEdit(parent), Tag(tag)
{
    setReadOnly(true);
}

void TColourBox::setColour(TColor colour)
{
    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::Base, toQColor(colour));
    setPalette(boxPalette);
}

void TColourBox::click()
{
    emit clicked();
}

void TColourBox::keyPressEvent(QKeyEvent *event)
{
    // The box's own keys: they open its colour choice and never reach the
    // window, where Return would press the default button.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // A held key sends further press events; they are accepted but do nothing, so holding
        // Space emits clicked() once.
        if (!event->isAutoRepeat())
            click();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TColourBox::mousePressEvent(QMouseEvent *event)
{
    // Set by each press, so a right press after a left one clears it and the left release that
    // follows is no click.
    m_pressed = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void TColourBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a left press and release over the box, as with a button.
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    // The edit finishes its own handling first; a slot of clicked() may open a dialog and return
    // late.
    QLineEdit::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

QAccessibleInterface *accessibleColourBox(const QString &className, QObject *object)
{
    if (className == QLatin1String("TColourBox"))
        return new AccessibleColourBox(static_cast<TColourBox *>(object));
    // A null result lets Qt ask the next installed factory.
    return nullptr;
}
