/*
 * Builds the main window and carries the field model to the screen. A click on Button4 takes the
 * field size from Edit1 and paints Cells; NextGeneration computes the next state in Cells, waits,
 * clears the border ring, paints and updates the read-outs. Both paint through DrawField with
 * CellsPerRow and CellSize, which are 0 until ReadFieldSize has run.
 */
#include "app/tform1.h"

#include "app/errordisplay.h"
#include "app/statusbar.h"
#include "sim/fieldsize.h"
#include "sim/generation.h"
#include "sim/numbers.h"
#include "sim/population.h"
#include "sim/randomsource.h"
#include "view/fieldpainter.h"
#include "view/gauge.h"
#include "view/paintbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zellenreigen - Cellwright - Cellambule - Cellutorium"));
    setFixedSize(862, 572);

    Edit1 = new QLineEdit(QStringLiteral("50"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(128, 112, 41, 21);
    Edit1->setMaxLength(3);

    Edit4 = new QLineEdit(QStringLiteral("0"), this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setGeometry(280, 136, 41, 21);

    Label6 = new QLabel(QStringLiteral("momentan 50 % Bevölkerung"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->move(8, 64);

    Gauge1 = new TGauge(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(176, 56, 161, 25);

    Button4 = new QPushButton(QStringLiteral("Neu zeichnen"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(248, 8, 90, 25);

    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(352, 40, 500, 500);

    StatusBar1 = new TStatusBar(600, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // 553 + 19 = 572, so the bar ends exactly at the bottom edge of the fixed window.
    StatusBar1->setGeometry(0, 553, 862, 19);

    bind(Button4, &QPushButton::clicked, [this] { Button4Click(); });

    FormCreate();
}

template <typename Sender, typename Signal, typename Handler>
void TForm1::bind(Sender *sender, Signal signal, Handler handler)
{
    // The generic lambda swallows the signal's arguments, such as the bool of clicked, so handlers
    // take none. With this as context, Qt drops the connection when the form goes.
    connect(sender, signal, this, [this, handler](auto &&...) { runGuarded(this, handler); });
}

void TForm1::FormCreate()
{
    RandomSource::program().reseedFromClock();
    SetDefaults();
}

void TForm1::SetDefaults()
{
    EnvironmentOn = true;
    CellBordersOn = true;
    StateColours = DefaultStateColours;
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, toQColor(DefaultWindowColour));
    setPalette(windowPalette);
    setAutoFillBackground(true);
}

void TForm1::Button4Click()
{
    // An exception from here skips the painting, so the old picture stays.
    ReadFieldSize();
    DrawField();
}

void TForm1::ReadFieldSize()
{
    const std::int32_t number = numbers::strToInt(Edit1->text());
    CellsPerRow = static_cast<std::uint8_t>(fieldSizeFromNumber(number));
    // A difference means the number was replaced: 250 gives 100, and Edit1 is corrected; 50 stays
    // as typed.
    if (CellsPerRow != number)
        Edit1->setText(QStringLiteral("100"));
    CellSize = cellSizeFor(PaintBox1->height(), CellsPerRow);
}

void TForm1::NextGeneration()
{
    const GenerationResult result =
        computeGeneration(Cells, NeighbourCounts, CellsPerRow, EnvironmentOn, RandomSource::program());
    // Without an event the panel keeps the message of the last one.
    if (result.event)
        StatusBar1->setPanelText(0, environmentEventMessage(result.event->kind));

    // A negative wait is no wait.
    const std::int32_t waitMs = numbers::strToInt(Edit4->text());
    // The cast would turn a negative number into an enormous wait, hence the test before it.
    if (waitMs > 0)
        QThread::msleep(static_cast<unsigned long>(waitMs));

    // Cleared before painting, so that the picture shows the cleaned grid; result.population was
    // taken earlier and does not change with it.
    clearBorderRing(Cells, fieldSizeFromNumber(numbers::strToInt(Edit1->text())));
    DrawField();

    const double percent = populationPercent(result.population, CellsPerRow);
    Label6->setText(populationCaption(percent));
    Gauge1->setProgress(gaugePosition(percent));
}

void TForm1::DrawField()
{
    paintField(PaintBox1->canvas(), Cells, CellsPerRow, static_cast<int>(CellSize), StateColours,
               CellBordersOn);
    PaintBox1->pictureChanged();
}
