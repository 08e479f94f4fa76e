#pragma once

#include "view/colours.h"

#include <QLineEdit>

class QAccessibleInterface;

// A colour box: a read-only edit without text whose background shows a
// colour. A click with the left button, and Space or Return while it has
// the focus, emit clicked(); Tag carries the number that the colour choice
// works with. Assistive technology sees it as a button (see
// accessibleColourBox()).
class TColourBox : public QLineEdit
{
    Q_OBJECT

public:
    TColourBox(int tag, QWidget *parent = nullptr);

    const int Tag;

    // Shows the colour as the box's background.
    void setColour(TColor colour);

    // Emits clicked(), as a click on the box does.
    void click();

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// A colour box as assistive technology sees it: a button that can be
// pressed. A factory for QAccessible::installFactory.
QAccessibleInterface *accessibleColourBox(const QString &className, QObject *object);
