/*
 * Keeps the painted field in an image and composes each repaint from that image, an overlay
 * function and the keyboard cursor, in this order. Key and pointer events become signals, and the
 * receivers decide what they do to the field. The cursor appears only while m_cursorShown is set
 * and the widget has the focus: keys set the flag, a pointer press clears it. Callers fetch
 * canvas() before painting, since it may replace the image, and call pictureChanged() afterwards.
 */
#include "view/paintbox.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, move events would arrive only while a button is held, and mouseMoved()
    // would miss plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QImage &TPaintBox::canvas()
{
    // As many pixels as the screen gives the surface, so that the field is
    // painted sharp at any scale factor.
    const qreal ratio = devicePixelRatio();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The ratio is compared too, because a move to another screen can change it. A 401 x 301
    // surface at 1.5 needs 602 x 452 pixels.
    if (m_picture.size() != pixels || m_picture.devicePixelRatio() != ratio) {
        QImage resized(pixels, QImage::Format_ARGB32_Premultiplied);
        resized.setDevicePixelRatio(ratio);
        // A new QImage has undefined contents, so it is cleared before the old picture is copied
        // to its top left corner. What the old picture doesn't cover stays transparent.
        resized.fill(Qt::transparent);
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_picture);
        // The painter must let go of the image before it is moved into the member.
        painter.end();
        m_picture = std::move(resized);
    }
    return m_picture;
}

void TPaintBox::pictureChanged()
{
    update();
    emit pictureReplaced();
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

void TPaintBox::setCellGeometry(int cellsPerRow, int cellSize)
{
    if (cellsPerRow == m_cellsPerRow && cellSize == m_cellSize)
        return;
    m_cellsPerRow = cellsPerRow;
    m_cellSize = cellSize;
    // Without the focus no cursor is painted, so a new geometry changes nothing on the screen.
    if (hasFocus())
        update();
}

void TPaintBox::placeCursor(TCellAddress cell)
{
    m_cursor.placeAt(cell);
    if (hasFocus())
        update();
}

bool TPaintBox::cursorShown() const
{
    return m_cursorShown && hasFocus();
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
    // The geometry is 0 until setCellGeometry() is called, and there are no cells to put a cursor
    // on before that.
    const bool cursorShown = m_cursorShown && hasFocus() && m_cellsPerRow > 0 && m_cellSize > 0;
    if (m_picture.isNull() && !m_overlay && !cursorShown)
        return;
    QPainter painter(this);
    if (!m_picture.isNull()) {
        const QRectF area = event->rect();
        const qreal ratio = m_picture.devicePixelRatio();
        // The source rectangle counts image pixels, the target logical ones: at ratio 2 an area at
        // (10, 20) of 30 x 40 reads from (20, 40), 60 x 80.
        painter.drawImage(area, m_picture, QRectF(area.topLeft() * ratio, area.size() * ratio));
    }
    painter.setClipRect(event->rect());
    if (m_overlay)
        m_overlay(painter);
    if (cursorShown)
        m_cursor.paint(painter, m_cellsPerRow, m_cellSize);
}

void TPaintBox::keyPressEvent(QKeyEvent *event)
{
    const bool extending = m_shiftExtendsSelection && event->modifiers().testFlag(Qt::ShiftModifier);
    const TCellAddress from = m_cursor.cellOn(m_cellsPerRow);
    // Shift is taken out before the key reaches the cursor, so that it isn't also read as the
    // larger step.
    const Qt::KeyboardModifiers modifiers = extending ? event->modifiers() & ~Qt::ShiftModifier : event->modifiers();
    if (m_cursor.moveByKey(event->key(), modifiers, m_cellsPerRow)) {
        m_cursorShown = true;
        update();
        const TCellAddress to = m_cursor.cellOn(m_cellsPerRow);
        emit cursorMoved(to);
        // `from` was read before the move. Both cells are the same when the cursor stayed at an
        // edge, and the signal is sent even then.
        if (extending)
            emit selectionExtended(from, to);
        descriptionChanged();
        return;
    }
    // Space and Return show the cursor before their signal goes out, so a receiver that asks
    // cursorShown() gets the new state. Escape leaves it as it was.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        showCursor();
        break;
    default:
        break;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        // A key held down presses once, not again with every repeat.
        if (!event->isAutoRepeat())
            emit cursorPressed();
        // Repeats are swallowed as well; they don't go on to the base class.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            emit cursorStamped();
        return;
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TPaintBox::showCursor()
{
    if (m_cursorShown)
        return;
    m_cursorShown = true;
    update();
}

void TPaintBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Coming back to the window or from a menu keeps the cursor as it was.
    switch (event->reason()) {
    // The click that brings the focus hides the cursor; Tab and the remaining reasons below show
    // and announce it.
    case Qt::MouseFocusReason:
        m_cursorShown = false;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        m_cursorShown = true;
        emit cursorMoved(m_cursor.cellOn(m_cellsPerRow));
        descriptionChanged();
        break;
    }
    update();
}

void TPaintBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Takes the cursor off the screen but leaves m_cursorShown set, so it is back when the window
    // becomes active again.
    update();
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    // Cleared before the signal, so receivers already see the cursor as hidden.
    if (m_cursorShown) {
        m_cursorShown = false;
        update();
    }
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

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event->button(), event->position().toPoint());
}
