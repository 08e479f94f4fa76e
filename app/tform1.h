#pragma once

#include "sim/cellgrid.h"
#include "view/colours.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class TGauge;
class TPaintBox;
class TStatusBar;

// The main window. It holds the whole state of the program and binds the
// controls' events to the handlers below; the simulation and the painting
// themselves live in sim/ and view/.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // Controls, named as the handlers and the tests refer to them.
    QLineEdit *Edit1;
    QLineEdit *Edit4;
    QLabel *Label6;
    TGauge *Gauge1;
    QPushButton *Button4;
    TPaintBox *PaintBox1;
    TStatusBar *StatusBar1;

    // The field model.
    bool StopRequested = false;
    bool EnvironmentOn = false;
    bool CellBordersOn = false;
    TStateColours StateColours{};
    std::int32_t GenerationCount = 0;
    TCellGrid Cells{};
    TCellGrid NeighbourCounts{};
    bool BlinkerMode = false;
    std::uint8_t CellsPerRow = 0;
    unsigned CellSize = 0;

    void Button4Click();

    // n from Edit1 (above 100 or negative: 100, and Edit1 shows "100") and
    // the cell size from the surface's height. Throws ConversionError for a
    // text that is no number and DivisionByZeroError for 0, in which case n
    // is 0 and the cell size is unchanged.
    void ReadFieldSize();

    // One generation: event, counting, rules, the wait from Edit4, the
    // border clean-up with the size in Edit1, painting and the read-outs.
    void NextGeneration();

    // Paints the n x n field with the current cell size onto the surface.
    void DrawField();

private:
    void FormCreate();
    void SetDefaults();

    // Binds a control's signal to a handler that runs through the error display.
    template <typename Sender, typename Signal, typename Handler>
    void bind(Sender *sender, Signal signal, Handler handler);
};
