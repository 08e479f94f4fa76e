#include "app/colourbox.h"

#include <QMouseEvent>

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

void TColourBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void TColourBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a left press and release over the box, as with a button.
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLineEdit::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}
