/*
 * Lets the user set up a series of random fields, runs it through a TSeriesRun and shows how far
 * it has got. start() has settings() check the controls, creates the run, connects its signals and
 * only then starts it; progress, end and failure come back through these signals. The end and
 * failure handlers unlock the controls, and the end handler passes the results on with
 * seriesFinished(). The run object stays after its end until the next start replaces it, so m_run
 * is null only before the first one.
 */
#include "app/series/seriesdialog.h"

#include "app/dialogs/problemlabel.h"
#include "app/dialogs/ruledialog.h"
#include "app/series/seriesrun.h"
#include "sim/field/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range has to be set before the value: a new QSpinBox reaches from 0 to 99 and would cut an
// initial value of 10000 down to 99.
QSpinBox *spinBox(QWidget *parent, const char *name, int minimum, int maximum, int value, const QString &suffix = {})
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setSuffix(suffix);
    // Set explicitly because the default locale is made German for Qt's own texts, whatever locale
    // the user has.
    box->setLocale(numbers::shownNumberLocale());
    return box;
}

// Puts the widgets side by side, in the order given, as one field of the form. The layout makes
// the holder their parent, and the stretch at the end keeps them to the left.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    // Without this the layout's own margins would indent the row against the form's single
    // controls.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return holder;
}

} // namespace

TSeriesDialog::TSeriesDialog(const RecentRules &recentRules, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SeriesDialog"));
    setWindowTitle(QStringLiteral("Versuchsreihe"));
    // F1 here opens the help on this page.
    setProperty("helpPage", QStringLiteral("versuchsreihe.html"));
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    auto *introduction = new QLabel(QStringLiteral("Viele zufällige Felder nacheinander: jedes läuft, bis es einen "
                                                   "Endzustand erreicht oder die Grenze an Generationen, dann "
                                                   "werden seine Objekte gezählt."),
                                    this);
    introduction->setWordWrap(true);
    layout->addWidget(introduction);

    auto *form = new QFormLayout;
    FieldSize = spinBox(this, "FieldSize", 1, 100, 50);
    form->addRow(QStringLiteral("Kästchen pro Reihe"), FieldSize);

    Edges = new QComboBox(this);
    Edges->setObjectName(QStringLiteral("Edges"));
    // The order is fixed by settings() and openFor(), which take index 1 for the torus.
    Edges->addItems({QStringLiteral("begrenzt"), QStringLiteral("Torus")});
    form->addRow(QStringLiteral("Ränder"), Edges);

    RuleEdit = new QLineEdit(this);
    RuleEdit->setObjectName(QStringLiteral("RuleEdit"));
    ChooseRule = new QPushButton(QStringLiteral("Regel wählen…"), this);
    ChooseRule->setObjectName(QStringLiteral("ChooseRule"));
    form->addRow(QStringLiteral("Regel"), row(this, {RuleEdit, ChooseRule}));

    Environment = new QCheckBox(QStringLiteral("Umwelt"), this);
    Environment->setObjectName(QStringLiteral("Environment"));
    form->addRow(QString(), Environment);

    FillFrom = spinBox(this, "FillFrom", 0, 100, 20, QStringLiteral(" %"));
    FillTo = spinBox(this, "FillTo", 0, 100, 50, QStringLiteral(" %"));
    // The minimum is 1, as steps of 0 would never get from „von“ to „bis“.
    FillStep = spinBox(this, "FillStep", 1, 100, 5, QStringLiteral(" %"));
    FillTo->setToolTip(QStringLiteral("Für einen einzigen Wert: „bis“ gleich „von“."));
    form->addRow(QStringLiteral("Füllung von"),
                 row(this, {FillFrom, new QLabel(QStringLiteral("bis"), this), FillTo,
                            new QLabel(QStringLiteral("in Schritten von"), this), FillStep}));

    FieldsPerFill = spinBox(this, "FieldsPerFill", 1, 1000000, 100);
    form->addRow(QStringLiteral("Felder je Wert"), FieldsPerFill);
    GenerationLimit = spinBox(this, "GenerationLimit", 1, 1000000, 10000);
    form->addRow(QStringLiteral("Generationen je Feld höchstens"), GenerationLimit);

    Seed = new QLineEdit(this);
    Seed->setObjectName(QStringLiteral("Seed"));
    Seed->setToolTip(QStringLiteral("Dieselbe Startzahl mit denselben Einstellungen ergibt dieselben Felder."));
    NewSeed = new QPushButton(QStringLiteral("Neue Zahl"), this);
    NewSeed->setObjectName(QStringLiteral("NewSeed"));
    form->addRow(QStringLiteral("Startzahl des Zufalls"), row(this, {Seed, NewSeed}));
    layout->addLayout(form);

    FieldCount = new QLabel(this);
    FieldCount->setObjectName(QStringLiteral("FieldCount"));
    layout->addWidget(FieldCount);

    Problem = newProblemLabel(this);
    layout->addWidget(Problem);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    // A range of 0 to 0 would turn the bar into a moving busy display; 0 to 1 with value 0 shows
    // it empty until start() sets the real total.
    Progress->setRange(0, 1);
    Progress->setValue(0);
    layout->addWidget(Progress);
    ProgressText = new QLabel(this);
    ProgressText->setObjectName(QStringLiteral("ProgressText"));
    layout->addWidget(ProgressText);

    StartButton = new QPushButton(QStringLiteral("Start"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    // Enter in one of the line edits then presses „Start“.
    StartButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CloseButton = new QPushButton(QStringLiteral("Schließen"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    connect(StartButton, &QPushButton::clicked, this, &TSeriesDialog::start);
    connect(CancelButton, &QPushButton::clicked, this, &TSeriesDialog::cancel);
    connect(CloseButton, &QPushButton::clicked, this, &TSeriesDialog::close);
    connect(NewSeed, &QPushButton::clicked, this, &TSeriesDialog::drawSeed);
    // A text that is no rule does not block the dialog: it then opens on Conway's rule. The edit
    // is changed only when the dialog was accepted.
    connect(ChooseRule, &QPushButton::clicked, this, [this, &recentRules] {
        const std::optional<LifeRule> current = parseRule(RuleEdit->text());
        TRuleDialog dialog(current.value_or(LifeRule::conway()), recentRules.rules(), this);
        if (dialog.exec() == QDialog::Accepted)
            RuleEdit->setText(formatRule(dialog.chosenRule()));
    });
    for (QSpinBox *box : {FillFrom, FillTo, FillStep, FieldsPerFill})
        connect(box, &QSpinBox::valueChanged, this, &TSeriesDialog::showFieldCount);
    nameControls();
    // textEdited comes only from typing, not from setText(); drawSeed() and openFor() clear the
    // message themselves.
    for (QLineEdit *edit : {RuleEdit, Seed})
        connect(edit, &QLineEdit::textEdited, Problem, &QLabel::clear);

    // These calls write to the labels, edits and buttons, so they have to come after all controls
    // have been created.
    drawSeed();
    showFieldCount();
    showRunning(false);
}

// Defined here, where TSeriesRun is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TSeriesDialog::~TSeriesDialog() = default;

void TSeriesDialog::nameControls()
{
    // Named as the form's labels name them; where one label stands for a row
    // of controls, each gets the part of the row it is.
    FieldSize->setAccessibleName(QStringLiteral("Kästchen pro Reihe"));
    Edges->setAccessibleName(QStringLiteral("Ränder"));
    Edges->setAccessibleDescription(QStringLiteral("begrenzt oder Torus: die Ränder des Feldes laufen herum"));
    RuleEdit->setAccessibleName(QStringLiteral("Regel"));
    RuleEdit->setAccessibleDescription(QStringLiteral("In B/S-Schreibweise, etwa B3/S23"));
    FillFrom->setAccessibleName(QStringLiteral("Füllung von"));
    FillTo->setAccessibleName(QStringLiteral("Füllung bis"));
    // Copied from the tooltip, as for the seed below, so the constructor must set the tooltips
    // before it calls nameControls().
    FillTo->setAccessibleDescription(FillTo->toolTip());
    FillStep->setAccessibleName(QStringLiteral("Füllung in Schritten von"));
    FieldsPerFill->setAccessibleName(QStringLiteral("Felder je Wert"));
    GenerationLimit->setAccessibleName(QStringLiteral("Generationen je Feld höchstens"));
    Seed->setAccessibleName(QStringLiteral("Startzahl des Zufalls"));
    Seed->setAccessibleDescription(Seed->toolTip());
    NewSeed->setAccessibleDescription(QStringLiteral("Zieht eine neue Startzahl"));
    Progress->setAccessibleName(QStringLiteral("Fortschritt der Versuchsreihe"));
}

// While a series runs the controls are left alone and go on showing the settings it was started
// with. Otherwise size, rule, edges and seed are replaced; fill, number of fields, generation
// limit and „Umwelt“ keep what was set last.
void TSeriesDialog::openFor(int cellsPerRow, const LifeRule &rule, bool torus)
{
    if (!isRunning()) {
        // setValue() would bring 120 down to 100 without a word; a size out of range leaves the
        // box as it was instead.
        if (cellsPerRow >= 1 && cellsPerRow <= 100)
            FieldSize->setValue(cellsPerRow);
        RuleEdit->setText(formatRule(rule));
        Edges->setCurrentIndex(torus ? 1 : 0);
        drawSeed();
        Problem->clear();
    }
    show();
    raise();
    activateWindow();
}

void TSeriesDialog::drawSeed()
{
    // Short enough to note down; any number up to 2^64 - 1 may be typed.
    Seed->setText(QString::number(QRandomGenerator::system()->bounded(1000000000u)));
    Problem->clear();
}

// Checks the values one after the other and stops at the first problem, which it shows while
// moving the focus to the control concerned. It does not clear an earlier message when all is
// valid; start() does that.
std::optional<SeriesSettings> TSeriesDialog::settings()
{
    SeriesSettings settings;
    settings.cellsPerRow = FieldSize->value();
    settings.torus = Edges->currentIndex() == 1;
    QString problem;
    const std::optional<LifeRule> rule = parseRule(RuleEdit->text().trimmed(), &problem);
    if (!rule) {
        Problem->setText(QStringLiteral("Regel: %1.").arg(problem));
        RuleEdit->setFocus();
        return std::nullopt;
    }
    settings.rule = *rule;
    settings.environmentOn = Environment->isChecked();
    settings.fillFrom = FillFrom->value();
    settings.fillTo = FillTo->value();
    settings.fillStep = FillStep->value();
    // Equal values pass and make a single fill value. This comes before the field count below,
    // which is then worked out from a range in the right order.
    if (settings.fillTo < settings.fillFrom) {
        Problem->setText(QStringLiteral("Die Füllung „bis“ darf nicht kleiner sein als „von“."));
        FillTo->setFocus();
        return std::nullopt;
    }
    settings.fieldsPerFill = FieldsPerFill->value();
    // An empty text means that the number of fields is accepted. The count needs the fill values
    // and fieldsPerFill, so these have to be in the settings by now.
    if (const QString problem = seriesSizeProblem(seriesFieldCount(settings)); !problem.isEmpty()) {
        Problem->setText(problem + QLatin1Char('.'));
        FieldsPerFill->setFocus();
        return std::nullopt;
    }
    settings.generationLimit = GenerationLimit->value();
    bool isNumber = false;
    // The flag decides, not the value: toULongLong() also returns 0 on failure, and 0 is a valid
    // seed. An empty text fails, as does a number above 18446744073709551615.
    settings.seed = Seed->text().trimmed().toULongLong(&isNumber);
    if (!isNumber) {
        Problem->setText(QStringLiteral("Die Startzahl muss eine ganze Zahl von 0 bis 18446744073709551615 sein."));
        Seed->setFocus();
        return std::nullopt;
    }
    // The dialog has no control for this, so it is the same for each series started here.
    settings.soupSize = 0;
    return settings;
}

void TSeriesDialog::showFieldCount()
{
    SeriesSettings counted;
    counted.fillFrom = FillFrom->value();
    // While the user is still typing, „bis“ may be below „von“. From 60 to 50 is then counted as
    // 60 to 60, a single value, and only settings() objects to it.
    counted.fillTo = std::max(FillFrom->value(), FillTo->value());
    counted.fillStep = FillStep->value();
    const std::size_t fills = seriesFillValues(counted).size();
    FieldCount->setText(QStringLiteral("%1 × %2 = %3 Felder")
                            .arg(numbers::formatCount(qint64(fills)), numbers::formatCount(FieldsPerFill->value()),
                                 numbers::formatCount(qint64(fills) * FieldsPerFill->value())));
}

bool TSeriesDialog::isRunning() const
{
    return m_run && m_run->isRunning();
}

void TSeriesDialog::start()
{
    if (isRunning())
        return;
    const std::optional<SeriesSettings> chosen = settings();
    if (!chosen)
        return;
    Problem->clear();
    // This destroys the previous run, which the check at the top has shown to be no longer
    // running. Its settings and times are gone from here on.
    m_run = std::make_unique<TSeriesRun>(*chosen);
    connect(m_run.get(), &TSeriesRun::progress, this, &TSeriesDialog::showProgress);
    connect(m_run.get(), &TSeriesRun::finished, this,
            [this](const SharedFieldResults &results, bool cancelled) {
                // Takes the number of fields actually finished, which after a cancellation can be
                // below the total; the bar then stays where the series stopped.
                const int done = int(results->size());
                Progress->setValue(done);
                QString text = seriesProgressText(done, m_run->total(), m_run->elapsed(), SeriesRunning::Ended);
                if (cancelled)
                    text += QStringLiteral(" · abgebrochen");
                ProgressText->setText(text);
                showRunning(false);
                // Sent last, so that receivers find the dialog unlocked and its texts up to date.
                emit seriesFinished(m_run->settings(), results, cancelled);
            });
    connect(m_run.get(), &TSeriesRun::failed, this, [this](const QString &message) {
        Problem->setText(message + QLatin1Char('.'));
        showRunning(false);
    });
    // The range must be set before the first value, because QProgressBar ignores values outside
    // its range: 300 would be lost while the bar still ends at 1.
    Progress->setRange(0, m_run->total());
    showProgress(0, m_run->total());
    showRunning(true);
    m_run->start(threads);
}

// Only asks the run to stop. The controls are switched back by the handler of its finished signal,
// which also receives the results so far.
void TSeriesDialog::cancel()
{
    if (isRunning())
        m_run->cancel();
}

// Needs m_run for the elapsed time, so it may be called only once start() has created the run.
void TSeriesDialog::showProgress(int done, int total)
{
    Progress->setValue(done);
    ProgressText->setText(seriesProgressText(done, total, m_run->elapsed()));
}

// Locks the settings together with „Start“, so that they keep matching the running series.
// „Schließen“ is not in the list and stays usable.
void TSeriesDialog::showRunning(bool running)
{
    for (QWidget *control : std::initializer_list<QWidget *>{FieldSize, Edges, RuleEdit, ChooseRule, Environment,
                                                             FillFrom, FillTo, FillStep, FieldsPerFill,
                                                             GenerationLimit, Seed, NewSeed, StartButton})
        control->setEnabled(!running);
    CancelButton->setEnabled(running);
    // Comes after the loop because a disabled button cannot take the focus, and „Start“ was
    // disabled during the run.
    if (!running)
        StartButton->setFocus();
}

// „Schließen“ and the window's close button get here too, since QDialog's close event calls
// reject() on a visible dialog. The dialog is only hidden, so it still receives the run's finished
// signal and passes the results on.
void TSeriesDialog::reject()
{
    // Closed while a series runs: it stops, and what is finished is shown.
    cancel();
    QDialog::reject();
}
