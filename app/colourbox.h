#pragma once

#include "view/colours.h"

#include <QLineEdit>

// A colour box: a read-only edit without text whose background shows a
// colour. A click with the left button emits clicked(); Tag carries the
// number that the colour choice works with.
class TColourBox : public QLineEdit
{
    Q_OBJECT

public:
    TColourBox(int tag, QWidget *parent = nullptr);

    const int Tag;

    // Shows the colour as the box's background.
    void setColour(TColor colour);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
