#include "view/paintbox.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

QImage &TPaintBox::canvas()
{
    if (m_picture.size() != size()) {
        QImage resized(size(), QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_picture);
        painter.end();
        m_picture = std::move(resized);
    }
    return m_picture;
}

void TPaintBox::pictureChanged()
{
    update();
}

void TPaintBox::setOverlay(std::function<void(QPainter &)> overlay)
{
    m_overlay = std::move(overlay);
    update();
}

void TPaintBox::overlayChanged()
{
    update();
}

void TPaintBox::setDescription(std::function<QString()> description)
{
    m_description = std::move(description);
    descriptionChanged();
}

QString TPaintBox::description() const
{
    return m_description ? m_description() : QString();
}

void TPaintBox::descriptionChanged()
{
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void TPaintBox::paintEvent(QPaintEvent *event)
{
    if (m_picture.isNull() && !m_overlay)
        return;
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawImage(event->rect().topLeft(), m_picture, event->rect());
    if (m_overlay) {
        painter.setClipRect(event->rect());
        m_overlay(painter);
    }
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void TPaintBox::leaveEvent(QEvent *)
{
    emit pointerLeft();
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->modifiers(), event->position().toPoint());
}
