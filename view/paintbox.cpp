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
    // As many pixels as the screen gives the surface, so that the field is
    // painted sharp at any scale factor.
    const qreal ratio = devicePixelRatio();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_picture.size() != pixels || m_picture.devicePixelRatio() != ratio) {
        QImage resized(pixels, QImage::Format_ARGB32_Premultiplied);
        resized.setDevicePixelRatio(ratio);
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
    if (!m_picture.isNull()) {
        const QRectF area = event->rect();
        const qreal ratio = m_picture.devicePixelRatio();
        painter.drawImage(area, m_picture, QRectF(area.topLeft() * ratio, area.size() * ratio));
    }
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
