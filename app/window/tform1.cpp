#include "app/window/tform1.h"

#include "app/dialogs/errordisplay.h"
#include "app/dialogs/infobox.h"
#include "app/dialogs/messageboxes.h"
#include "app/dialogs/ruledialog.h"
#include "app/help/helpkey.h"
#include "app/help/helpwindow.h"
#include "app/program/applicationtitle.h"
#include "app/program/applicationversion.h"
#include "app/program/windowfont.h"
#include "app/window/colourbox.h"
#include "app/window/controldescriptions.h"
#include "app/window/experiments.h"
#include "app/window/fieldlife.h"
#include "app/window/formcontrols.h"
#include "app/window/objectpanel.h"
#include "app/window/patternfiles.h"
#include "app/window/popupmenu.h"
#include "app/window/reportlink.h"
#include "app/window/selectiontools.h"
#include "app/window/shortcutlist.h"
#include "app/window/startvaluekeys.h"
#include "app/window/statusbar.h"
#include "app/window/windowplacement.h"
#include "io/continentfile.h"
#include "io/localfilename.h"
#include "sim/field/cellediting.h"
#include "sim/field/errors.h"
#include "sim/field/fieldsize.h"
#include "sim/field/numbers.h"
#include "sim/field/objectnames.h"
#include "sim/field/population.h"
#include "sim/field/randomfill.h"
#include "sim/field/randomsource.h"
#include "sim/history/populationseries.h"
#include "sim/run/runloop.h"
#include "sim/run/slicedwait.h"
#include "sim/step/generation.h"
#include "view/fieldpainter.h"
#include "view/gauge.h"
#include "view/largeview.h"
#include "view/paintbox.h"
#include "view/populationchart.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusTipEvent>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// The cell state whose colour a colour box shows and sets, by the box's Tag
// from 2 to 6 (box 1 stands for the window colour). The box beside
// "Lebewesen" (2) is the one for live cells, the box beside "Kein
// Lebewesen" (3) the one for empty cells; 4 to 6 are oil, tornado, meltdown.
TCellState stateOfColourBox(int tag)
{
    switch (tag) {
    case 2:
        return csAlive;
    case 3:
        return csEmpty;
    default:
        return static_cast<TCellState>(tag - 2);
    }
}

// Every pending event once, without waiting: the window's part of a run.
void dispatchPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // What the handlers just ran asked for, the repaint of a pressed cell
    // above all, goes to the screen now rather than at the next turn.
    QCoreApplication::sendPostedEvents();
}

// The wait in Edit4 as far as the pace of a run goes: a text that is no
// number fails in the first generation, as it always did, not here.
std::int32_t waitForPacing(const QString &text)
{
    try {
        return numbers::strToInt(text);
    } catch (const ConversionError &) {
        return 0;
    }
}

QString startValuesMessage()
{
    return QStringList{
        QStringLiteral("Im 1. Edit muss eine natürliche Zahl eingegeben werden, die größer als 0 und maximal 100 ist."),
        QStringLiteral("Im 2. Edit muss eine Prozentangabe stehen."),
        QStringLiteral("Im 3. Edit muss eine natürliche Zahl stehen."),
        QStringLiteral("Im 4. Edit muss eine natürliche Zahl stehen, die größer oder gleich 0 ist."),
    }.join(QLatin1Char('\r'));
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent), openUrl(&QDesktopServices::openUrl)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zellenreigen - Cellwright - Cellambule - Cellutorium"));
    setFont(windowFont());
    setFixedSize(862, 572);
    // Centred on the screen, as far as the screen's free area lets it.
    const QRect available = screen()->availableGeometry();
    move(placeWindow(frameGeometry().size(), available, available.center() - rect().center()));

    installAccessibleInterfaces();
    createControls();
    FieldLife = new TFieldLife(*this);
    ObjectPanel = new TObjectPanel(*this);
    PatternFiles = new TPatternFiles(*this);
    Selection = new TSelectionTools(*this);
    auto *experiments = new TExperiments(*this);
    PaintBox1->setOverlay([this, experiments](QPainter &painter) {
        Selection->paintFrame(painter);
        FieldLife->paintNextStepMarks(painter);
        ObjectPanel->paintPreview(painter);
        experiments->paintMarks(painter);
    });
    setAcceptDrops(true);
    new TStartValueKeys({Edit1, Edit2, Edit3, Edit4}, this);
    arrangeTabOrder();
    bindEvents();

    // Hints follow the pointer only while the event loop is idle, so during
    // a run, which never lets it idle, the status bar keeps its messages.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TForm1::showHintUnderPointer);

    FormCreate();
    describeControls(*this);
    setRule(Rule);
    new THelpKey([this]() -> THelpWindow & { return helpWindow(); }, this);
    bind(PopupMenu1->Help, &QAction::triggered, [this] { helpWindow().showPage(); });
}

TInfoBox &TForm1::infoBox()
{
    if (!InfoBox) {
        // The colour this window starts with, whatever colour it has now.
        InfoBox = std::make_unique<TInfoBox>(this, toQColor(DefaultWindowColour));
        bind(InfoBox.get(), &TInfoBox::helpRequested, [this] { helpWindow().showPage(); });
    }
    return *InfoBox;
}

THelpWindow &TForm1::helpWindow()
{
    if (!HelpWindow)
        HelpWindow = std::make_unique<THelpWindow>(*PopupMenu1);
    return *HelpWindow;
}

TForm1::~TForm1() = default;

void TForm1::createControls()
{
    Button1 = button(this, "Button1", {10, 8, 90, 25}, QStringLiteral("Feld generieren"));
    Button1->setDefault(true);
    Button2 = button(this, "Button2", {110, 8, 60, 25}, QStringLiteral("Start"));
    Button3 = button(this, "Button3", {180, 8, 60, 25}, QStringLiteral("Stop"));
    Button3->setEnabled(false);
    Button4 = button(this, "Button4", {248, 8, 90, 25}, QStringLiteral("Neu zeichnen"));
    Button11 = button(this, "Button11", {360, 8, 105, 25}, QStringLiteral("Kontinent laden"));
    Button12 = button(this, "Button12", {472, 8, 105, 25}, QStringLiteral("Kontinent speichern"));
    Button10 = button(this, "Button10", {600, 8, 75, 25}, QStringLiteral("Standard"));
    Button9 = button(this, "Button9", {688, 8, 75, 25}, QStringLiteral("Info"));
    Button8 = button(this, "Button8", {776, 8, 75, 25}, QStringLiteral("Beenden"));

    Label2 = label(this, "Label2", 8, 40, generationCaption(0));
    Label6 = label(this, "Label6", 8, 64, QStringLiteral("momentan 50 % Bevölkerung"));
    // Right-aligned to the gauge's right edge, so that it stays clear of the
    // generation read-out however long the rule's name is.
    RuleLabel = createNamed<QLabel>(this, "RuleLabel");
    RuleLabel->setTextFormat(Qt::PlainText);
    RuleLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    RuleLabel->setGeometry(150, 40, 187, 15);
    Gauge1 = createNamed<TGauge>(this, "Gauge1");
    Gauge1->setGeometry(GaugeLeft, 56, GaugeRight - GaugeLeft, 25);

    Panel1 = panel(this, "Panel1", 88);
    Label14 = label(Panel1, "Label14", 8, 8, QStringLiteral("Geben Sie hier bitte die nötigen Anfangswerte ein."));
    Label3 = label(Panel1, "Label3", 8, 32, QStringLiteral("Kästchen pro Reihe"));
    Edit1 = edit(Panel1, "Edit1", {120, 24, 41, 21}, QStringLiteral("50"), 3,
                 QStringLiteral("Geben Sie hier ein, wie viele Kästchen die Seite des Quadrates haben soll."));
    Label1 = label(Panel1, "Label1", 8, 56, QStringLiteral("Bevölkerungrate (in %)"));
    Edit2 = edit(Panel1, "Edit2", {120, 48, 41, 21}, QStringLiteral("50"), 3,
                 QStringLiteral("Geben Sie hier die Bevölkerungsrate in Prozent ein. (Min=0 %, Max=100 %)"));
    Label5 = label(Panel1, "Label5", 168, 32, QStringLiteral("Anzahl Generationen"));
    Edit3 = edit(Panel1, "Edit3", {272, 24, 41, 21}, QStringLiteral("0"), 0,
                 QStringLiteral("Geben Sie hier an, wie viele Generationen der Lebewesen durchgerechnet werden "
                                "sollen. (0=unendlich/bis Abbruch)"));
    Label7 = label(Panel1, "Label7", 168, 56, QStringLiteral("Wartezeit (in ms)"));
    Edit4 = edit(Panel1, "Edit4", {272, 48, 41, 21}, QStringLiteral("0"), 0,
                 QStringLiteral("Geben Sie hier die Zeit an, die vergehen soll, bevor die nächste Generation "
                                "ausgegeben wird."));

    // "Umwelt" is checked because the environment option is on from the
    // start; box and option always agree.
    Panel2 = panel(this, "Panel2", 176);
    Label16 = label(Panel2, "Label16", 8, 8, QStringLiteral("Hier können Sie zusätzliche Optionen auswählen."));
    CheckBox1 = checkBox(Panel2, "CheckBox1", {8, 32, 113, 17}, QStringLiteral("Umwelt"), true);
    CheckBox2 = checkBox(Panel2, "CheckBox2", {8, 56, 113, 17}, QStringLiteral("Conway-Regeln"), true);
    CheckBox3 = checkBox(Panel2, "CheckBox3", {168, 32, 113, 17}, QStringLiteral("Umrandung"), true);
    CheckBox4 = checkBox(Panel2, "CheckBox4", {168, 56, 113, 17}, QStringLiteral("besondere Grafik"), true);

    Panel3 = panel(this, "Panel3", 264);
    Label8 = label(Panel3, "Label8", 8, 8, QStringLiteral("Klicken Sie auf ein Eingabefeld, um die Farbe zu ändern."));
    Label15 = label(Panel3, "Label15", 8, 32, QStringLiteral("Hintergrund"));
    EditFarbe1 = colourBox(Panel3, "EditFarbe1", 80, 24, 1);
    Label10 = label(Panel3, "Label10", 112, 32, QStringLiteral("Lebewesen"));
    EditFarbe2 = colourBox(Panel3, "EditFarbe2", 176, 24, 2);
    Label9 = label(Panel3, "Label9", 208, 32, QStringLiteral("Kein Lebewesen"));
    EditFarbe3 = colourBox(Panel3, "EditFarbe3", 296, 24, 3);
    Label11 = label(Panel3, "Label11", 8, 56, QStringLiteral("Ölvorkommen"));
    EditFarbe4 = colourBox(Panel3, "EditFarbe4", 80, 48, 4);
    Label12 = label(Panel3, "Label12", 112, 56, QStringLiteral("Tornado"));
    EditFarbe5 = colourBox(Panel3, "EditFarbe5", 176, 48, 5);
    Label13 = label(Panel3, "Label13", 208, 56, QStringLiteral("GAU"));
    EditFarbe6 = colourBox(Panel3, "EditFarbe6", 296, 48, 6);

    Panel4 = panel(this, "Panel4", 352);
    Label17 = label(Panel4, "Label17", 8, 8, QStringLiteral("Klicken Sie auf einen Button, um ein Objekt zu erstellen."));
    // Placed by the objects panel with the panel's other buttons.
    Button5 = button(Panel4, "Button5", {}, lifeObjectName(LifeObject::Blinker));

    Label4 = label(this, "Label4", 112, 520, copyrightNotice());

    PaintBox1 = createNamed<TPaintBox>(this, "PaintBox1");
    PaintBox1->setGeometry(352, 40, 500, 500);
    PaintBox1->setStatusTip(QStringLiteral("Die rechte Maustaste (oder Umschalt+F10) öffnet das Menü mit allen "
                                           "Befehlen, F1 die Hilfe."));

    // The status bar keeps the system's font and colours, not the window's.
    StatusBar1 = createNamed<TStatusBar>(this, "StatusBar1", 600);
    QFont statusFont = QApplication::font("QStatusBar");
    statusFont.setResolveMask(QFont::AllPropertiesResolved);
    StatusBar1->setFont(statusFont);
    QPalette statusPalette = QApplication::palette("QStatusBar");
    statusPalette.setResolveMask(~QPalette::ResolveMask(0));
    StatusBar1->setPalette(statusPalette);
    StatusBar1->setAutoFillBackground(true);
    StatusBar1->setGeometry(0, 553, 862, 19);

    createPopupMenu();
}

void TForm1::createPopupMenu()
{
    PopupMenu1 = new TPopupMenu(this);
    Feldgenerieren2 = PopupMenu1->Feldgenerieren2;
    Start2 = PopupMenu1->Start2;
    Stop2 = PopupMenu1->Stop2;
    addActions(PopupMenu1->actions());
    addActions(PopupMenu1->TempoMenu->actions());
    addActions(PopupMenu1->SelectionMenu->actions());
    ShowPopupMenu = new QAction(this);
    ShowPopupMenu->setObjectName(QStringLiteral("ShowPopupMenu"));
    bindShortcut(ShowPopupMenu);
    addAction(ShowPopupMenu);
}

void TForm1::showPopupMenuAtFocus()
{
    // Under the control with the focus, or at the surface's top left corner.
    const QWidget *focused = focusWidget();
    const QPoint place = focused ? focused->mapToGlobal(QPoint(0, focused->height()))
                                 : PaintBox1->mapToGlobal(QPoint(0, 0));
    ObjectPanel->pointerAt(std::nullopt);
    PopupMenu1->popup(place);
}

void TForm1::arrangeTabOrder()
{
    const QWidget *order[] = {
        Edit1, Edit2, Edit3, Edit4,
        EditFarbe1, EditFarbe2, EditFarbe4, EditFarbe5, EditFarbe6, EditFarbe3,
        Button10, Button8,
        CheckBox1, CheckBox2, CheckBox3, CheckBox4,
        Button9, Button12, Button11, Button1, Button2, Button3, Button4,
        Button5, ObjectPanel->SelectButton,
    };
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget *>(order[i - 1]), const_cast<QWidget *>(order[i]));
    // The library's objects follow "Blinker" and "Auswählen".
    QWidget *previous = ObjectPanel->SelectButton;
    for (QPushButton *object : ObjectPanel->ObjectButtons) {
        QWidget::setTabOrder(previous, object);
        previous = object;
    }
    // The field is the last stop.
    QWidget::setTabOrder(previous, PaintBox1);
}

void TForm1::bindEvents()
{
    bind(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    bind(Button2, &QPushButton::clicked, [this] { Button2Click(); });
    bind(Button3, &QPushButton::clicked, [this] { Button3Click(); });
    bind(Button4, &QPushButton::clicked, [this] { Button4Click(); });
    bind(Button5, &QPushButton::clicked, [this] { Button5Click(); });
    bind(Button8, &QPushButton::clicked, [this] { Button8Click(); });
    bind(Button9, &QPushButton::clicked, [this] { Button9Click(); });
    bind(Button10, &QPushButton::clicked, [this] { Button10Click(); });
    bind(Button11, &QPushButton::clicked, [this] { Button11Click(); });
    bind(Button12, &QPushButton::clicked, [this] { Button12Click(); });
    bind(CheckBox1, &QCheckBox::clicked, [this] { CheckBox1Click(); });
    bind(CheckBox2, &QCheckBox::clicked, [this] { CheckBox2Click(); });
    bind(CheckBox3, &QCheckBox::clicked, [this] { CheckBox3Click(); });
    bind(CheckBox4, &QCheckBox::clicked, [this] { CheckBox4Click(); });
    // The buttons' twins click them, so they do nothing while a button is disabled.
    connect(Feldgenerieren2, &QAction::triggered, Button1, &QPushButton::click);
    connect(Start2, &QAction::triggered, Button2, &QPushButton::click);
    connect(Stop2, &QAction::triggered, Button3, &QPushButton::click);
    bind(ShowPopupMenu, &QAction::triggered, [this] { showPopupMenuAtFocus(); });
    bind(PopupMenu1->Torus, &QAction::triggered, [this] { TorusClick(); });
    bind(PopupMenu1->ChooseRule, &QAction::triggered, [this] { chooseRule(); });
    bind(PopupMenu1->SingleStep, &QAction::triggered, [this] { SingleStepClick(); });
    for (qsizetype index = 0; index < PopupMenu1->TempoItems.size(); ++index) {
        bind(PopupMenu1->TempoItems[index], &QAction::triggered,
             [this, index] { setTempo(AllTempos[static_cast<std::size_t>(index)]); });
    }
    bind(PopupMenu1->Faster, &QAction::triggered, [this] { setTempo(fasterTempo(Tempo)); });
    bind(PopupMenu1->Slower, &QAction::triggered, [this] { setTempo(slowerTempo(Tempo)); });
    bind(PopupMenu1->Undo, &QAction::triggered, [this] { FieldLife->undo(); });
    bind(PopupMenu1->Redo, &QAction::triggered, [this] { FieldLife->redo(); });
    bind(PopupMenu1->BackToStart, &QAction::triggered, [this] { FieldLife->goToStart(); });
    bind(PopupMenu1->SaveHistory, &QAction::triggered, [this] { FieldLife->saveSeries(); });
    bind(PopupMenu1->OpenPattern, &QAction::triggered, [this] { PatternFiles->openWithDialog(); });
    bind(PopupMenu1->SavePattern, &QAction::triggered, [this] { PatternFiles->saveWithDialog(); });
    bind(PopupMenu1->SavePicture, &QAction::triggered, [this] { PatternFiles->savePictureWithDialog(); });
    bind(PaintBox1, &TPaintBox::pointerLeft, [this] { ObjectPanel->pointerAt(std::nullopt); });
    bind(PaintBox1, &TPaintBox::mousePressed,
         [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position) {
             PaintBox1MouseDown(button, shift, position.x(), position.y());
         });
    bind(PaintBox1, &TPaintBox::mouseMoved, [this](Qt::KeyboardModifiers shift, QPoint position) {
        PaintBox1MouseMove(shift, position.x(), position.y());
    });
    bind(PaintBox1, &TPaintBox::cursorMoved,
         [this](TCellAddress cell) { StatusBar1->setPanelText(1, pointerReadOut(cell)); });
    bind(PaintBox1, &TPaintBox::cursorPressed, [this] { PaintBox1CursorPress(true); });
    bind(PaintBox1, &TPaintBox::cursorStamped, [this] { PaintBox1CursorPress(false); });
    bind(PaintBox1, &TPaintBox::escapePressed, [this] { PaintBox1Escape(); });
    bind(PopupMenu1->OpenLargeView, &QAction::triggered, [this] { LargeViewClick(); });
    bind(PopupMenu1->PatternLibrary, &QAction::triggered, [this] { PatternFiles->showLibrary(); });
}

template <typename Sender, typename Signal, typename Handler>
void TForm1::bind(Sender *sender, Signal signal, Handler handler)
{
    // The handler takes the signal's arguments, or none.
    connect(sender, signal, this, [this, handler](auto &&...arguments) {
        runGuarded(this, [&] {
            if constexpr (std::is_invocable_v<const Handler &, decltype(arguments)...>)
                handler(arguments...);
            else
                handler();
        });
    });
}

void TForm1::FormCreate()
{
    RandomSource::program().reseedFromClock();
    SetDefaults();
    // Each colour box, looked up by its name, opens the colour choice; the
    // handler tells the boxes apart by their Tag.
    for (int number = 1; number <= 6; ++number) {
        auto *box = findChild<TColourBox *>(QStringLiteral("EditFarbe%1").arg(number));
        bind(box, &TColourBox::clicked, [this, box] { ColourBoxClick(box); });
    }
}

void TForm1::FormClose()
{
    StopRequested = true;
}

void TForm1::SetDefaults()
{
    EnvironmentOn = true;
    CellBordersOn = true;
    StateColours = DefaultStateColours;
    setWindowColour(DefaultWindowColour);
    nameColourBox(*this, EditFarbe1, DefaultWindowColour);
    // Box 1 keeps the ordinary background of an edit.
    for (int number = 2; number <= 6; ++number) {
        auto *box = findChild<TColourBox *>(QStringLiteral("EditFarbe%1").arg(number));
        box->setColour(StateColours[stateOfColourBox(number)]);
        nameColourBox(*this, box, StateColours[stateOfColourBox(number)]);
    }
}

void TForm1::setWindowColour(TColor colour)
{
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, toQColor(colour));
    setPalette(windowPalette);
    setAutoFillBackground(true);
}

void TForm1::ColourBoxClick(TColourBox *Sender)
{
    // Made when first needed: its colour fields and icons take memory that
    // most sessions never use.
    if (!ColorDialog1) {
        // Qt's own dialog, in German with the program's translations.
        ColorDialog1 = createNamed<QColorDialog>(this, "ColorDialog1");
        ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
    }
    ColorDialog1->setCurrentColor(toQColor(m_chosenColour));
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    m_chosenColour = fromQColor(ColorDialog1->selectedColor());
    Sender->setColour(m_chosenColour);
    nameColourBox(*this, Sender, m_chosenColour);
    if (Sender->Tag == 1)
        setWindowColour(m_chosenColour);
    else
        StateColours[stateOfColourBox(Sender->Tag)] = m_chosenColour;
    DrawField();
    FieldLife->show();
}

bool TForm1::event(QEvent *event)
{
    // The edits announce their hints as status tips when the pointer enters
    // and leaves them; the status bar takes them up once the loop is idle.
    if (event->type() == QEvent::StatusTip) {
        m_hintUnderPointer = static_cast<QStatusTipEvent *>(event)->tip();
        return true;
    }
    return QWidget::event(event);
}

void TForm1::showHintUnderPointer()
{
    if (m_hintUnderPointer == m_hintShown)
        return;
    m_hintShown = m_hintUnderPointer;
    StatusBar1->setPanelText(0, m_hintShown);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // While the info window has the main window disabled, the main window
    // takes no input at all, its close box and Alt+F4 included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Return reaches the window from edits and check boxes, and from buttons
    // that are not the default one, which it clicks like Windows does.
    // A click does nothing while its button is disabled.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *focused = qobject_cast<QPushButton *>(focusWidget()))
            focused->click();
        else
            Button1->click();
        return;
    case Qt::Key_Escape:
        Button3->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // Reaches the window from the surface and from every control without a
    // menu of its own.
    // The menu takes the pointer; the object's outline would stay behind.
    ObjectPanel->pointerAt(std::nullopt);
    PopupMenu1->popup(event->globalPos());
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Text, but not a link's address, which also counts as text.
    if (urls.isEmpty() ? event->mimeData()->hasText() : urls.constFirst().isLocalFile())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.constFirst().isLocalFile()) {
        const QString path = localFileNameOfUrl(urls.constFirst());
        event->acceptProposedAction();
        runGuarded(this, [this, &path] { PatternFiles->openPatternFile(path); });
    } else if (urls.isEmpty() && event->mimeData()->hasText()) {
        const QString text = event->mimeData()->text();
        event->acceptProposedAction();
        runGuarded(this, [this, &text] { Selection->pasteText(text, QStringLiteral("Abgelegter Text")); });
    }
}

void TForm1::Button1Click()
{
    try {
        const FieldSnapshot before = FieldLife->currentState();
        ReadFieldSize();
        if (const std::int32_t rate = numbers::strToInt(Edit2->text()); rate > 100 || rate < 0)
            Edit2->setText(QStringLiteral("50"));
        const std::int32_t rate = numbers::strToInt(Edit2->text());
        const std::uint16_t count = cellsToPlace(rate, CellsPerRow);
        clearForFill(Cells, NeighbourCounts, CellsPerRow);
        placeLiveCells(Cells, CellsPerRow, count, RandomSource::program());
        FieldLife->record(before);
        DrawField();
        FieldLife->fieldReplaced();
    } catch (const ConversionError &) {
        showMessage(this, startValuesMessage());
        StopRequested = true;
    } catch (const DivisionByZeroError &) {
        // Only the field size 0 divides by zero here: a start value out of
        // range, which the message's first line names.
        showMessage(this, startValuesMessage());
        StopRequested = true;
    } catch (const std::exception &) {
        offerErrorReport();
        StopRequested = true;
    }
}

void TForm1::offerErrorReport()
{
    if (confirm(this, QStringLiteral("Es ist ein unbekannter Fehler aufgetreten. Wollen Sie dem Autor eine "
                                     "E-Mail schreiben, in der Sie die Umstände schildern, unter denen der "
                                     "Fehler auftrat?"))) {
        openUrl(errorReportLink(QStringLiteral(CELLWRIGHT_REPORT_ADDRESS),
                                {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()}));
    }
}

void TForm1::Button2Click()
{
    setRunControls(true);
    const auto backToIdle = qScopeGuard([this] { setRunControls(false); });
    StopRequested = false;
    FieldLife->holdStateBeforeGenerations();
    ReadFieldSize();
    runGenerations(
        {
            .nextGeneration = [this] { ComputeNextGeneration(true); },
            .showGeneration =
                [this](std::int32_t) {
                    ShowGeneration();
                    showGenerationCaption();
                },
            .dispatchPendingEvents = dispatchPendingEvents,
            .stopRequested = [this] { return StopRequested; },
            .generationLimitText = [this] { return Edit3->text(); },
            .waitMs = waitForPacing(Edit4->text()),
            .tempo = [this] { return Tempo; },
        },
        GenerationCount);
}

void TForm1::setRunControls(bool running)
{
    setControlEnabled(Panel1, !running);
    setControlEnabled(Button1, !running);
    setControlEnabled(Button2, !running);
    setControlEnabled(Button10, !running);
    setControlEnabled(Button3, running);
    Feldgenerieren2->setEnabled(!running);
    Start2->setEnabled(!running);
    Stop2->setEnabled(running);
    PopupMenu1->SingleStep->setEnabled(!running);
    FieldLife->updateActions(running);
}

void TForm1::setControlEnabled(QWidget *control, bool enabled)
{
    // Qt hands the focus of a control being disabled on to the next one in
    // the tab order, which would make Enter click that one ("Neu zeichnen"
    // after "Start"). Here the focus goes nowhere, so that Enter keeps
    // clicking "Feld generieren".
    QWidget *focused = QApplication::focusWidget();
    if (!enabled && focused && (focused == control || control->isAncestorOf(focused)))
        focused->clearFocus();
    control->setEnabled(enabled);
}

void TForm1::Button3Click()
{
    StopRequested = true;
}

void TForm1::Button4Click()
{
    ReadFieldSize();
    DrawField();
}

void TForm1::Button5Click()
{
    ObjectPanel->blinkerClicked();
}

void TForm1::Button10Click()
{
    Edit1->setText(QStringLiteral("50"));
    Edit2->setText(QStringLiteral("50"));
    Edit3->setText(QStringLiteral("0"));
    Edit4->setText(QStringLiteral("0"));
    SetDefaults();
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        box->setChecked(true);
    SpecialGraphicsOn = true;
    TorusOn = false;
    for (QAction *option : {PopupMenu1->Torus, PopupMenu1->StopAtEndState, PopupMenu1->ShowNextStep})
        option->setChecked(false);
    setRule(LifeRule::conway());
    setTempo(DefaultTempo);
    ObjectPanel->deselect();
    DrawField();
    FieldLife->show();
}

void TForm1::Button8Click()
{
    if (!confirm(this, QStringLiteral("Wollen Sie das Programm wirklich beenden?")))
        return;
    // The stop request also when "Stop" is disabled, that is without a run.
    Button3Click();
    close();
}

void TForm1::Button9Click()
{
    infoBox().ShowInfo(applicationTitle(), applicationVersion());
}

void TForm1::Button11Click()
{
    takeContinent(loadContinent());
}

void TForm1::takeContinent(const TContinent &continent)
{
    FieldLife->record(FieldLife->currentState());
    CellsPerRow = static_cast<std::uint8_t>(continent.cellsPerRow);
    continent.copyTo(Cells);
    DrawField();
    FieldLife->fieldReplaced();
}

void TForm1::Button12Click()
{
    saveContinent(Edit1->text(), Cells);
}

void TForm1::CheckBox1Click()
{
    EnvironmentOn = CheckBox1->isChecked();
    FieldLife->updateNextStepMarks();
}

void TForm1::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        setRule(LifeRule::conway());
        return;
    }
    chooseRule();
}

void TForm1::chooseRule()
{
    TRuleDialog dialog(Rule, RecentRulesUsed.rules(), this);
    if (dialog.exec() == QDialog::Accepted)
        setRule(dialog.chosenRule());
    else
        setRule(Rule);
}

void TForm1::setRule(const LifeRule &rule)
{
    RecentRulesUsed.ruleChanged(Rule, rule);
    Rule = rule;
    CheckBox2->setChecked(rule == LifeRule::conway());
    showRuleAndTempo();
    FieldLife->updateNextStepMarks();
}

void TForm1::setTempo(RunTempo tempo)
{
    Tempo = tempo;
    const auto index = static_cast<qsizetype>(std::find(AllTempos.begin(), AllTempos.end(), tempo) - AllTempos.begin());
    PopupMenu1->TempoItems[index]->setChecked(true);
    showRuleAndTempo();
}

void TForm1::showRuleAndTempo()
{
    const QString name = ruleName(Rule);
    const QString rule = name.isEmpty() ? QStringLiteral("Regel: %1").arg(formatRule(Rule))
                                        : QStringLiteral("Regel: %1 (%2)").arg(formatRule(Rule), name);
    CheckBox2->setStatusTip(rule + QStringLiteral(" – Abwählen, um eine andere Regel zu wählen; "
                                                  "Anwählen, um zu Conways Regel B3/S23 zurückzukehren."));
    const QString tempo = tempoShortCaption(Tempo);
    QString shown = rule;
    if (!tempo.isEmpty()) {
        shown = QStringLiteral("%1 · %2").arg(rule, tempo);
        // The rule's name gives way where both do not fit above the gauge.
        if (RuleLabel->fontMetrics().horizontalAdvance(shown) > RuleLabel->width())
            shown = QStringLiteral("Regel: %1 · %2").arg(formatRule(Rule), tempo);
    }
    RuleLabel->setText(shown);
    RuleLabel->setToolTip(tempo.isEmpty() ? QString() : QStringLiteral("Tempo: %1").arg(tempoCaption(Tempo)));
}

void TForm1::CheckBox3Click()
{
    CellBordersOn = CheckBox3->isChecked();
}

void TForm1::CheckBox4Click()
{
    SpecialGraphicsOn = CheckBox4->isChecked();
    DrawField();
}

void TForm1::TorusClick()
{
    TorusOn = PopupMenu1->Torus->isChecked();
    FieldLife->updateNextStepMarks();
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    if (ObjectPanel->selecting()) {
        Selection->pressAt(x, y);
        return;
    }
    pressCell(
        [this, x, y] {
            const auto cell = cellUnderPointer(x, y, CellSize);
            // The keyboard goes on from where the pointer pressed.
            if (cell)
                PaintBox1->placeCursor(*cell);
            return cell;
        },
        true);
}

void TForm1::PaintBox1CursorPress(bool cycleCells)
{
    pressCell([this] { return std::optional(PaintBox1->cursorCell(CellsPerRow)); }, cycleCells);
}

void TForm1::pressCell(const std::function<std::optional<TCellAddress>()> &cellOf, bool cycleCells)
{
    if (!cycleCells && !ObjectPanel->selectedObject() && !BlinkerMode)
        return;
    const FieldSnapshot before = FieldLife->currentState();
    ReadFieldSize();
    if (const auto cell = cellOf()) {
        const bool changed = ObjectPanel->selectedObject() ? ObjectPanel->stamp(*cell)
                                                           : applyPress(Cells, *cell, BlinkerMode, CellsPerRow);
        if (changed) {
            FieldLife->record(before);
            FieldLife->fieldEdited();
        }
    }
    DrawField();
}

void TForm1::PaintBox1Escape()
{
    // Escape stops a run wherever the focus is; only without a run does it
    // end the selection.
    if (Button3->isEnabled())
        Button3->click();
    else if (ObjectPanel->selectedObject() || !Selection->remove())
        ObjectPanel->deselect();
}

void TForm1::LargeViewClick()
{
    if (!LargeView) {
        LargeView = new TLargeView(this);
        describeLargeView(*this, *LargeView);
        // The keys of the field work there too.
        LargeView->addActions({PopupMenu1->SingleStep, PopupMenu1->Undo, PopupMenu1->Redo, PopupMenu1->Faster,
                                PopupMenu1->Slower, PopupMenu1->ProjectorColours});
        LargeView->followProjectorOption(PopupMenu1->ProjectorColours);
        bind(LargeView, &TLargeView::cellPressed,
             [this](TCellAddress cell) { pressCell([cell] { return std::optional(cell); }, true); });
        bind(LargeView, &TLargeView::startStopPressed, [this] { (Button3->isEnabled() ? Button3 : Button2)->click(); });
    }
    LargeView->show();
    showInLargeView();
    LargeView->setGeneration(GenerationCount);
    LargeView->setPopulation(PopulationPercent);
    LargeView->raise();
    LargeView->activateWindow();
}

void TForm1::showInLargeView()
{
    if (LargeView && LargeView->isVisible()) {
        LargeView->showField(Cells, CellsPerRow, StateColours, frameStyleFor(CellBordersOn, SpecialGraphicsOn));
        LargeView->setSelection(Selection->rect());
    }
}

void TForm1::PaintBox1MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    // Every movement would report the same refused text again, one box after
    // the other; the next box comes once the text has changed.
    if (m_sizeTextRefusedOnMove == Edit1->text())
        return;
    try {
        ReadFieldSize();
    } catch (const CellwrightError &) {
        m_sizeTextRefusedOnMove = Edit1->text();
        throw;
    }
    m_sizeTextRefusedOnMove.reset();
    const auto cell = cellUnderPointer(x, y, CellSize);
    if (cell)
        StatusBar1->setPanelText(1, pointerReadOut(*cell));
    ObjectPanel->pointerAt(cell);
}

void TForm1::ReadFieldSize()
{
    const std::int32_t number = numbers::strToInt(Edit1->text());
    CellsPerRow = static_cast<std::uint8_t>(fieldSizeFromNumber(number));
    if (CellsPerRow != number)
        Edit1->setText(QStringLiteral("100"));
    CellSize = cellSizeFor(PaintBox1->height(), CellsPerRow);
    FieldSizeTextInForce = Edit1->text();
}

void TForm1::NextGeneration()
{
    ComputeNextGeneration(true);
    ShowGeneration();
}

void TForm1::ComputeNextGeneration(bool wait)
{
    FieldLife->recordBeforeGeneration();
    GenerationStep step{CellsPerRow, StepSettings{Rule, TorusOn, EnvironmentOn}, RandomSource::program(), 0};
    const GenerationResult result = computeGeneration(Cells, NeighbourCounts, CellsPerRow, step.settings,
                                                      RandomSource::program(), FieldLife->aliveRowsOfNextGeneration());
    if (result.event)
        StatusBar1->setPanelText(0, environmentEventMessage(result.event->kind));
    // The generation is taken stock of before the wait, in which a press or
    // a loaded file may change the field: that is a change of its own.
    PopulationPercent = populationPercent(result.population, CellsPerRow);
    GaugePosition = gaugePosition(PopulationPercent);
    if (FieldLife->generationComputed(result, step.settings) && PopupMenu1->StopAtEndState->isChecked())
        StopRequested = true;

    // A negative wait is no wait. Events are handled during the wait; what
    // they change in Cells still gets this step's clean-up and painting.
    if (wait) {
        waitInSlices(numbers::strToInt(Edit4->text()),
                     {.dispatchPendingEvents = dispatchPendingEvents, .stopRequested = [this] { return StopRequested; }});
    }

    step.clearedRingSize = fieldSizeFromNumber(numbers::strToInt(Edit1->text()));
    clearBorderRing(Cells, step.clearedRingSize);
    FieldLife->generationFinished(step);
}

void TForm1::ShowGeneration()
{
    DrawField();
    showReadOuts();
    FieldLife->show();
}

void TForm1::SingleStepClick()
{
    FieldLife->holdStateBeforeGenerations();
    ReadFieldSize();
    GenerationCount = nextGenerationCount(GenerationCount);
    ComputeNextGeneration(false);
    ShowGeneration();
    showGenerationCaption();
}

void TForm1::showReadOuts()
{
    setCaption(Label6, populationCaption(PopulationPercent));
    placeGaugeBesidePopulation();
    Gauge1->setProgress(GaugePosition);
    if (LargeView)
        LargeView->setPopulation(PopulationPercent);
}

void TForm1::placeGaugeBesidePopulation()
{
    // Label6 grows with its text; a percentage with all its digits would
    // run under the gauge, which then gives way to the right and narrows,
    // so that neither is cut.
    constexpr int gap = 6;
    const int left = std::max(GaugeLeft, Label6->x() + Label6->width() + gap);
    Gauge1->setGeometry(left, Gauge1->y(), GaugeRight - left, Gauge1->height());
}

void TForm1::showGenerationCaption()
{
    setCaption(Label2, generationCaption(GenerationCount));
    if (LargeView)
        LargeView->setGeneration(GenerationCount);
}

void TForm1::DrawField()
{
    QImage &surface = PaintBox1->canvas();
    clearOutsideField(surface, CellsPerRow, static_cast<int>(CellSize));
    paintField(surface, Cells, CellsPerRow, static_cast<int>(CellSize), StateColours,
               frameStyleFor(CellBordersOn, SpecialGraphicsOn));
    PaintBox1->setCellGeometry(CellsPerRow, static_cast<int>(CellSize));
    PaintBox1->pictureChanged();
    PaintBox1->descriptionChanged();
    FieldLife->updateNextStepMarks();
    showInLargeView();
}
