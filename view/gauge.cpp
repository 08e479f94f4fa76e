#include "view/gauge.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

TGauge::TGauge(QWidget *parent)
    : QWidget(parent)
{
}

void TGauge::setProgress(int progress)
{
    progress = std::clamp(progress, 0, 100);
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
    QAccessibleValueChangeEvent event(this, m_progress);
    QAccessible::updateAccessibility(&event);
}

QString TGauge::text() const
{
    return QString::number(m_progress) + QLatin1Char('%');
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, Qt::black);
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    painter.fillRect(inside, Qt::white);
    QRect bar = inside;
    bar.setWidth(inside.width() * m_progress / 100);
    painter.fillRect(bar, Qt::black);

    // The text reads black on the white part and white on the black bar.
    painter.setFont(font());
    painter.setClipRect(bar);
    painter.setPen(Qt::white);
    painter.drawText(inside, Qt::AlignCenter, text());
    painter.setClipRect(QRect(bar.right() + 1, inside.top(), inside.right() - bar.right(), inside.height()));
    painter.setPen(Qt::black);
    painter.drawText(inside, Qt::AlignCenter, text());
}
