#pragma once

#include "sim/field/cellgrid.h"
#include "sim/run/runpacer.h"
#include "sim/step/recentrules.h"
#include "sim/step/rule.h"
#include "view/colours.h"

#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QColorDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TColourBox;
class TFieldLife;
class TObjectPanel;
class TPatternFiles;
class TPatternLibraryWindow;
struct TCellAddress;
struct TContinent;
class TGauge;
class THelpWindow;
class TInfoBox;
class TLargeView;
class TPaintBox;
class TPopupMenu;
class TSelectionTools;
class TStatusBar;

// The main window. It holds the whole state of the program and binds the
// controls' events to the handlers below; the simulation and the painting
// themselves live in sim/ and view/.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Controls, named as the handlers and the tests refer to them.
    QPushButton *Button1;  // "Feld generieren", the default button
    QPushButton *Button2;  // "Start"
    QPushButton *Button3;  // "Stop", the cancel button
    QPushButton *Button4;  // "Neu zeichnen"
    QPushButton *Button11; // "Kontinent laden"
    QPushButton *Button12; // "Kontinent speichern"
    QPushButton *Button10; // "Standard"
    QPushButton *Button9;  // "Info"
    QPushButton *Button8;  // "Beenden"
    QLabel *Label2;        // generation read-out
    QLabel *Label6;        // population read-out
    QLabel *RuleLabel;     // the rule in force, beside the generation read-out
    TGauge *Gauge1;
    QLabel *Label4;        // copyright notice
    TPaintBox *PaintBox1;
    TStatusBar *StatusBar1;

    QFrame *Panel1; // start values
    QLabel *Label14;
    QLabel *Label3;
    QLineEdit *Edit1; // cells per row
    QLabel *Label1;
    QLineEdit *Edit2; // population rate in percent
    QLabel *Label5;
    QLineEdit *Edit3; // generation limit
    QLabel *Label7;
    QLineEdit *Edit4; // wait in milliseconds

    QFrame *Panel2; // options
    QLabel *Label16;
    QCheckBox *CheckBox1; // "Umwelt"
    QCheckBox *CheckBox2; // "Conway-Regeln"
    QCheckBox *CheckBox3; // "Umrandung"
    QCheckBox *CheckBox4; // "besondere Grafik"

    QFrame *Panel3; // colours
    QLabel *Label8;
    QLabel *Label15;
    TColourBox *EditFarbe1;
    QLabel *Label10;
    TColourBox *EditFarbe2;
    QLabel *Label9;
    TColourBox *EditFarbe3;
    QLabel *Label11;
    TColourBox *EditFarbe4;
    QLabel *Label12;
    TColourBox *EditFarbe5;
    QLabel *Label13;
    TColourBox *EditFarbe6;

    QFrame *Panel4; // objects
    QLabel *Label17;
    QPushButton *Button5; // "Blinker"

    TPopupMenu *PopupMenu1;
    // Shift+F10 and the menu key: the popup menu where the focus is.
    QAction *ShowPopupMenu;
    QAction *Feldgenerieren2;
    QAction *Start2;
    QAction *Stop2;

    // Made at the first colour choice.
    QColorDialog *ColorDialog1 = nullptr;

    // History, end state, population chart and next-step marks; a child of
    // this window.
    TFieldLife *FieldLife;
    // The object library in the objects panel; a child of this window.
    TObjectPanel *ObjectPanel;
    // Pattern files and pictures; a child of this window.
    TPatternFiles *PatternFiles;
    // The selection on the field and the clipboard; a child of this window.
    TSelectionTools *Selection;

    // "Großansicht", a window of its own; created when first opened.
    TLargeView *LargeView = nullptr;
    // "Musterbibliothek", a window of its own; created when first opened.
    TPatternLibraryWindow *PatternLibraryWindow = nullptr;

    // The info window; made when first opened (infoBox()).
    std::unique_ptr<TInfoBox> InfoBox;
    TInfoBox &infoBox();
    // The help window, a window of its own like the info window; made when
    // first opened (helpWindow()).
    std::unique_ptr<THelpWindow> HelpWindow;
    THelpWindow &helpWindow();

    // The field model.
    bool StopRequested = false;
    bool EnvironmentOn = false;
    bool CellBordersOn = false;
    bool SpecialGraphicsOn = true; // "besondere Grafik": checkered frames without "Umrandung"
    bool TorusOn = false;          // the field's edges wrap round
    LifeRule Rule;
    RunTempo Tempo = DefaultTempo;
    // The rules used last, which the rule dialog offers.
    RecentRules RecentRulesUsed;
    TStateColours StateColours{};
    std::int32_t GenerationCount = 0;
    // The population read-outs of the last generation: the caption's
    // percentage and the gauge (50 % and 0 before any generation).
    double PopulationPercent = 50.0;
    int GaugePosition = 0;
    TCellGrid Cells{};
    TCellGrid NeighbourCounts{};
    bool BlinkerMode = false;
    std::uint8_t CellsPerRow = 0;
    // The text of Edit1 that the field size was last read from; what going
    // back in the history puts into Edit1 again.
    QString FieldSizeTextInForce = QStringLiteral("50");
    unsigned CellSize = 0;

    // Opens the error-report link; the desktop's URL handler unless replaced.
    std::function<bool(const QUrl &)> openUrl;

    // "Feld generieren": a random field from the size in Edit1 and the rate
    // in Edit2. Catches its own errors: a start value that is no number gets
    // the message about the start values, any other error the offer of an
    // e-mail report; both set the stop request. The field size 0 counts as a
    // start value that is no number.
    void Button1Click();
    // What "Feld generieren" does with an error it did not expect: asks
    // whether to write to the author and on "&Ja" opens the e-mail report
    // with the texts of Edit1 to Edit4.
    void offerErrorReport();
    // "Start": a run of generations until "Stop" or the limit in Edit3. The
    // start values, "Feld generieren" and "Start" are disabled and "Stop"
    // enabled for its length, also when an error ends it.
    void Button2Click();
    // "Stop": asks the run to stop after the current generation.
    void Button3Click();
    void Button4Click();
    // "Blinker": switches presses on the surface between cycling a cell and
    // placing a blinker; the button stays pressed in while blinkers are
    // placed, and another object's selection ends.
    void Button5Click();
    // "Standard": every setting back to its start value (the four edits,
    // the colours, the option boxes, the rule, the tempo, the torus, cycle
    // mode); the
    // field, the generation count and the read-outs stay. Repaints.
    void Button10Click();
    // "Beenden": after the user's "&Ja" stops a run and closes the window.
    void Button8Click();
    // "Info": shows the info window and returns at once.
    void Button9Click();
    // "Kontinent laden": reads and checks the whole field file; only then
    // n is taken from line 1 and rows and columns 1..100 of Cells from the
    // rows, and the field is painted with the cell size in force. Edit1 and
    // the cell size stay as they are; a refused file changes nothing.
    void Button11Click();
    // Makes a field file read whole the field, as "Kontinent laden" does.
    void takeContinent(const TContinent &continent);
    // "Kontinent speichern": Edit1's text as it stands and rows and columns
    // 1..100 of Cells into the field file.
    void Button12Click();
    void CheckBox1Click();
    // "Conway-Regeln" checked: back to B3/S23. Unchecked: "Regel wählen";
    // the box is checked again unless another rule than Conway's is chosen.
    void CheckBox2Click();
    // "Regel wählen…", from the popup menu or "Conway-Regeln": the rule
    // chosen in the rule dialog, with the box checked for Conway's rule
    // only; cancelled, the rule and the box stay as they were.
    void chooseRule();
    void CheckBox3Click();
    // "besondere Grafik": the checkered frames without "Umrandung". Repaints.
    void CheckBox4Click();
    void TorusClick();

    // Makes `rule` the one the next generation follows and shows it.
    void setRule(const LifeRule &rule);
    // Makes `tempo` the one of runs, at once also during a run; checks its
    // item in "Tempo" and shows it beside the rule unless it is "so schnell
    // wie möglich".
    void setTempo(RunTempo tempo);

    // A left press on the surface, whatever the modifiers: cycles the cell
    // under the pointer through empty, alive and oil, or places a vertical
    // blinker on it in blinker mode, or starts marking the selection in the
    // mode "Auswählen", then repaints. Reads the field size
    // first. A press that would write outside the grid changes no cell.
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Shows "column : row" of the cell under the pointer in panel 1 of the
    // status bar. Reads the field size first; a field size refused on a
    // movement is reported once, and movements change nothing until the
    // text in Edit1 changes.
    void PaintBox1MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    // Space on the surface: a left press on the cursor's cell. Return: the
    // selected object, or a blinker in blinker mode, placed there; nothing in
    // cycle mode. Both read the field size first, as a press does.
    void PaintBox1CursorPress(bool cycleCells);
    // Escape on the surface: stops a run while one goes on; otherwise ends
    // the selection of an object, or else removes the selection on the
    // field, or else ends the blinker mode and the mode "Auswählen".
    void PaintBox1Escape();
    // "Großansicht": opens the large view, or brings it to the front.
    void LargeViewClick();

    // n from Edit1 (above 100 or negative: 100, and Edit1 shows "100") and
    // the cell size from the surface's height. Throws ConversionError for a
    // text that is no number and DivisionByZeroError for 0, in which case n
    // is 0 and the cell size is unchanged.
    void ReadFieldSize();

    // One generation: event, counting, rules, the wait from Edit4, the
    // border clean-up with the size in Edit1, painting and the read-outs.
    // Events are handled during the wait, which a stop request ends early.
    void NextGeneration();
    // The first part of it, without painting or read-outs: what a run does
    // with every generation. Without `wait` there is no wait.
    void ComputeNextGeneration(bool wait);
    // The second part: paints the field and shows the read-outs, the end
    // state and the chart of the last generation computed.
    void ShowGeneration();
    // "Einzelschritt": one more generation as a run computes and shows it,
    // without the wait.
    void SingleStepClick();

    void showReadOuts();
    void showGenerationCaption();
    // Where the gauge stands beside the population read-out.
    void placeGaugeBesidePopulation();
    static constexpr int GaugeLeft = 176;
    static constexpr int GaugeRight = 337;

    // Paints the n x n field with the current cell size onto the surface.
    void DrawField();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A pattern file dropped on the window is opened; dropped text is
    // pasted as "Einfügen" pastes the clipboard's.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createControls();
    void createPopupMenu();
    // The popup menu by keyboard, under the control with the focus.
    void showPopupMenuAtFocus();
    void arrangeTabOrder();
    void bindEvents();

    void FormCreate();
    void FormClose();
    // The option flags, the state colours, the window colour and the
    // colours of the boxes 2 to 6, in this order.
    void SetDefaults();

    // Lets the user choose the colour that the clicked box shows, in the
    // colour dialog preset to the colour chosen last (black the first time).
    // A confirmed choice recolours the box and sets the window colour (box 1)
    // or the colour of the box's cell state, then repaints the field.
    // Cancelling changes nothing.
    void ColourBoxClick(TColourBox *Sender);

    // The background of the window, which its panels and labels take too.
    void setWindowColour(TColor colour);

    // Disables the start values, "Feld generieren", "Start" and "Standard"
    // (and their menu twins) and enables "Stop" for a run, or the reverse.
    void setRunControls(bool running);
    void setControlEnabled(QWidget *control, bool enabled);

    // A left press on the cell that `cellOf` names once the field size is
    // read: cycles it, or places a blinker or the selected object there;
    // with `cycleCells` false only the last two. Kept in the history when it
    // changed a cell, and repainted.
    void pressCell(const std::function<std::optional<TCellAddress>()> &cellOf, bool cycleCells);
    // The field, its generation and its population in the large view.
    void showInLargeView();
    // The rule in force and, unless runs go as fast as possible, their tempo.
    void showRuleAndTempo();

    // Writes the hint under the pointer into panel 0 when it differs from the
    // one written last; called whenever the event loop has nothing left to do.
    void showHintUnderPointer();

    // Binds a control's signal to a handler that runs through the error display.
    template <typename Sender, typename Signal, typename Handler>
    void bind(Sender *sender, Signal signal, Handler handler);

    TColor m_chosenColour = clBlack;
    QString m_hintUnderPointer;
    QString m_hintShown;
    // The text of Edit1 whose refusal a pointer movement reported last.
    std::optional<QString> m_sizeTextRefusedOnMove;
};
