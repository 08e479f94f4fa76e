#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// The drawing surface of the field. Painting goes into an off-screen picture
// of the surface's size, in the screen's pixels at its device pixel ratio,
// that every repaint shows, so a window that covered
// the surface takes nothing of the field with it. Pixels never painted are
// transparent and show the window colour behind the surface.
class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TPaintBox(QWidget *parent = nullptr);

    // The picture to paint into; call pictureChanged() after painting.
    QImage &canvas();
    const QImage &picture() const { return m_picture; }

    void pictureChanged();

    // Painted over the picture at every repaint and never into it: marks
    // that come and go without touching the field's picture. The window
    // sets one function that paints all of its marks; an empty one paints
    // nothing. Call overlayChanged() when what it paints has changed.
    void setOverlay(std::function<void(QPainter &)> overlay);
    void overlayChanged();

    // What assistive technology reads as the field's description, worked
    // out only when it asks. Call descriptionChanged() when it has changed.
    void setDescription(std::function<QString()> description);
    QString description() const;
    void descriptionChanged();

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint position);
    // The pointer has left the surface.
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_picture;
    std::function<void(QPainter &)> m_overlay;
    std::function<QString()> m_description;
};
