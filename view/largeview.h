#pragma once

#include "sim/field/cellediting.h"
#include "sim/field/cellgrid.h"
#include "sim/field/cellrect.h"
#include "view/colours.h"
#include "view/fieldpainter.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class TPaintBox;

// "Großansicht": the field in a window of its own, for a class to see from
// the back row. The field fills the window below two read-outs in large
// type ("41. Generation", "12,5 % Bevölkerung", as large as the window's
// width lets them be), in square cells of whole device pixels, centred, painted by
// paintField exactly as the main surface paints it. It shows what it is
// given; the main window gives it every picture of the field it paints.
//
// The field is a drawing surface of its own (TPaintBox), which has the
// keyboard focus and is what assistive technology reads, with the
// description the window gives it: the arrows, Home and End move its cell
// cursor as on the main window's field.
//
// For a projector it shows the field in ProjectorStateColours on a white
// window with black read-outs, while the option given to it is checked.
//
// Keys: F11 switches full screen on and off; Escape leaves full screen, or
// closes the window when it is not full screen; Space is reported as
// startStopPressed(), Return as a press on the cursor's cell. Other keys go
// to the actions added to the window. A left press on a cell of the field
// is reported as cellPressed().
class TLargeView : public QWidget
{
    Q_OBJECT

public:
    explicit TLargeView(QWidget *parent = nullptr);

    // The field to show: n x n cells of `cells`, in these colours and
    // frames. Painted at the next repaint.
    void showField(const TCellGrid &cells, int cellsPerRow, const TStateColours &colours, FrameStyle frames);
    // The main window's selection, framed over the field; none: no frame.
    void setSelection(std::optional<CellRect> rect);
    void setGeneration(std::int32_t generationCount);
    void setPopulation(double percent);
    // The field in projector colours while `option`, a checkable action,
    // is checked, from now on and at each of its toggles.
    void followProjectorOption(const QAction *option);
    bool showsProjectorColours() const { return m_projectorColours; }

    // The field's surface, placed over fieldArea().
    TPaintBox *Field;

    // The field's square in the window's coordinates; empty while there is
    // no field to show or no room for it.
    QRectF fieldArea() const;
    // The field cell under a point of the window; none off the field.
    std::optional<TCellAddress> cellAt(QPointF position) const;

signals:
    void cellPressed(TCellAddress cell);
    void startStopPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Where the field goes, in device pixels: its top-left corner and the
    // edge of its cells (0: no room).
    struct Placement
    {
        QPoint origin;
        int cellSize = 0;
    };
    Placement placement() const;
    QRect readOutArea() const;
    // Places the read-outs and sizes their type to the window and the texts.
    void fitReadOuts();
    // Places the surface over the field's square, with its cells.
    void placeField();
    // The field's picture onto the surface, painted anew if it is stale.
    void paintFieldPicture(QPainter &painter);
    // Escape: out of full screen, or closed.
    void escape();
    void setProjectorColours(bool on);

    QLabel *m_generation;
    QLabel *m_population;
    TCellGrid m_cells{};
    int m_cellsPerRow = 0;
    TStateColours m_colours{};
    FrameStyle m_frames = FrameStyle::EveryCell;
    // The field as painted last, and whether it still shows what was given.
    QImage m_picture;
    bool m_pictureCurrent = false;
    bool m_projectorColours = false;
    std::optional<CellRect> m_selection;
};
