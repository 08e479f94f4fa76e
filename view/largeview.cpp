#include "view/largeview.h"

#include "sim/field/population.h"
#include "view/paintbox.h"
#include "view/selectionframe.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 12;
constexpr int MinimumTypePixels = 10;

// The read-outs' type grows with the window, from 18 pixels up.
int readOutPixelSize(int windowHeight)
{
    return std::max(18, windowHeight / 16);
}

QLabel *readOut(QWidget *parent, const char *name, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

TLargeView::TLargeView(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LargeView"));
    setWindowTitle(QStringLiteral("Großansicht"));
    // F1 here opens the program's help on this page.
    setProperty("helpPage", QStringLiteral("grossansicht.html"));
    setAccessibleName(QStringLiteral("Großansicht des Feldes"));
    setAccessibleDescription(QStringLiteral("Das Feld in großer Darstellung mit Generation und Bevölkerung. "
                                            "F11 schaltet Vollbild um, Escape verlässt es, Leertaste startet "
                                            "und stoppt den Lauf."));
    setAutoFillBackground(true);
    setFont(QFont());
    setFocusPolicy(Qt::StrongFocus);
    m_generation = readOut(this, "LargeGeneration", Qt::AlignLeft);
    m_population = readOut(this, "LargePopulation", Qt::AlignRight);

    // The picture is painted when the surface is repainted, not with every
    // field given: a run gives one each generation.
    Field = new TPaintBox(this);
    Field->setObjectName(QStringLiteral("LargeField"));
    Field->setOverlay([this](QPainter &painter) { paintFieldPicture(painter); });
    setFocusProxy(Field);
    connect(Field, &TPaintBox::mousePressed, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
        if (button != Qt::LeftButton)
            return;
        if (const auto cell = cellAt(Field->mapTo(this, QPointF(at))))
            emit cellPressed(*cell);
    });
    connect(Field, &TPaintBox::cursorPressed, this, &TLargeView::startStopPressed);
    connect(Field, &TPaintBox::cursorStamped, this,
            [this] { emit cellPressed(Field->cursorCell(m_cellsPerRow)); });
    connect(Field, &TPaintBox::escapePressed, this, &TLargeView::escape);
    setProjectorColours(false);
    resize(720, 780);
}

void TLargeView::showField(const TCellGrid &cells, int cellsPerRow, const TStateColours &colours, FrameStyle frames)
{
    m_cells = cells;
    m_cellsPerRow = cellsPerRow;
    m_colours = colours;
    m_frames = frames;
    m_pictureCurrent = false;
    placeField();
    Field->overlayChanged();
    Field->descriptionChanged();
}

void TLargeView::setSelection(std::optional<CellRect> rect)
{
    if (rect == m_selection)
        return;
    m_selection = rect;
    Field->overlayChanged();
}

void TLargeView::followProjectorOption(const QAction *option)
{
    setProjectorColours(option->isChecked());
    connect(option, &QAction::toggled, this, &TLargeView::setProjectorColours);
}

void TLargeView::setProjectorColours(bool on)
{
    // White on black otherwise, whatever the main window's colours: bright
    // on a screen, and the field keeps the user's colours.
    m_projectorColours = on;
    QPalette colours;
    colours.setColor(QPalette::Window, on ? Qt::white : Qt::black);
    colours.setColor(QPalette::WindowText, on ? Qt::black : Qt::white);
    setPalette(colours);
    m_pictureCurrent = false;
    Field->overlayChanged();
    update();
}

void TLargeView::setGeneration(std::int32_t generationCount)
{
    m_generation->setText(QStringLiteral("%1. Generation").arg(generationCount));
    fitReadOuts();
}

void TLargeView::setPopulation(double percent)
{
    m_population->setText(roundedPercentText(percent) + QStringLiteral(" % Bevölkerung"));
    fitReadOuts();
}

QRect TLargeView::readOutArea() const
{
    const int pixels = readOutPixelSize(height());
    return {Margin, Margin / 2, width() - 2 * Margin, pixels * 3 / 2};
}

TLargeView::Placement TLargeView::placement() const
{
    if (m_cellsPerRow <= 0)
        return {};
    const qreal ratio = devicePixelRatioF();
    const QRect logical = rect().adjusted(Margin, readOutArea().bottom() + 1 + Margin / 2, -Margin, -Margin);
    if (logical.isEmpty())
        return {};
    // The area in whole device pixels.
    const int left = static_cast<int>(std::ceil(logical.left() * ratio));
    const int top = static_cast<int>(std::ceil(logical.top() * ratio));
    const int width = static_cast<int>(std::floor((logical.right() + 1) * ratio)) - left;
    const int height = static_cast<int>(std::floor((logical.bottom() + 1) * ratio)) - top;
    const int cellSize = std::min(width, height) / m_cellsPerRow;
    if (cellSize <= 0)
        return {};
    const int edge = cellSize * m_cellsPerRow;
    return {{left + (width - edge) / 2, top + (height - edge) / 2}, cellSize};
}

QRectF TLargeView::fieldArea() const
{
    const Placement place = placement();
    if (place.cellSize == 0)
        return {};
    const qreal ratio = devicePixelRatioF();
    const qreal edge = place.cellSize * m_cellsPerRow / ratio;
    return {QPointF(place.origin) / ratio, QSizeF(edge, edge)};
}

std::optional<TCellAddress> TLargeView::cellAt(QPointF position) const
{
    const Placement place = placement();
    if (place.cellSize == 0)
        return std::nullopt;
    const QPointF device = position * devicePixelRatioF() - QPointF(place.origin);
    const int column = static_cast<int>(std::floor(device.x() / place.cellSize)) + 1;
    const int row = static_cast<int>(std::floor(device.y() / place.cellSize)) + 1;
    if (row < 1 || row > m_cellsPerRow || column < 1 || column > m_cellsPerRow)
        return std::nullopt;
    return TCellAddress{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
}

void TLargeView::placeField()
{
    const Placement place = placement();
    if (place.cellSize == 0) {
        Field->setGeometry(0, 0, 0, 0);
        return;
    }
    Field->setGeometry(fieldArea().toAlignedRect());
    Field->setCellGeometry(m_cellsPerRow, std::max(1, qRound(place.cellSize / devicePixelRatioF())));
}

void TLargeView::paintFieldPicture(QPainter &painter)
{
    const Placement place = placement();
    if (place.cellSize == 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const int edge = place.cellSize * m_cellsPerRow;
    if (!m_pictureCurrent || m_picture.width() != edge) {
        if (m_picture.width() != edge)
            m_picture = QImage(edge, edge, QImage::Format_RGB32);
        paintField(m_picture, m_cells, m_cellsPerRow, place.cellSize,
                   m_projectorColours ? ProjectorStateColours : m_colours, m_frames);
        m_pictureCurrent = true;
    }
    m_picture.setDevicePixelRatio(ratio);
    // The cursor is painted over the picture, so the clip the surface set
    // stays.
    const QPointF origin = QPointF(place.origin) / ratio - QPointF(Field->pos());
    painter.drawImage(origin, m_picture);
    if (m_selection)
        paintSelectionFrame(painter, *m_selection, origin, place.cellSize / ratio);
}

void TLargeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitReadOuts();
    placeField();
}

void TLargeView::fitReadOuts()
{
    // The generation on the left half, the population on the right, both in
    // the type of the window's height unless a text is too wide for its half.
    const QRect area = readOutArea();
    const int half = area.width() / 2;
    m_generation->setGeometry(area.left(), area.top(), half, area.height());
    m_population->setGeometry(area.left() + half, area.top(), area.width() - half, area.height());
    QFont type = font();
    type.setBold(true);
    int pixels = readOutPixelSize(height());
    for (QLabel *label : {m_generation, m_population}) {
        type.setPixelSize(pixels);
        const int advance = QFontMetrics(type).horizontalAdvance(label->text()) + Margin;
        if (advance > label->width())
            pixels = std::max(MinimumTypePixels, pixels * label->width() / advance);
    }
    type.setPixelSize(pixels);
    for (QLabel *label : {m_generation, m_population})
        label->setFont(type);
}

void TLargeView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F11:
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        return;
    case Qt::Key_Escape:
        escape();
        return;
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            emit startStopPressed();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TLargeView::escape()
{
    if (windowState().testFlag(Qt::WindowFullScreen))
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        close();
}

void TLargeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto cell = cellAt(event->position()))
        emit cellPressed(*cell);
}

void TLargeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}
