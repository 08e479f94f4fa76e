/*
 * Builds the results window and fills it from one finished or cancelled series. showResults() is
 * where data enters: it keeps the shared results, derives a summary per fill value for the upper
 * table and the chart, and lends the results to the field model as a plain pointer. save() writes
 * from the same members, not from the tables. Since the field table can be sorted, its rows reach
 * a result only through resultOfRow(), which chooseField() uses for both the double click and the
 * Return key.
 */
#include "app/series/seriesresults.h"

#include "app/dialogs/errordisplay.h"
#include "app/dialogs/filedialogs.h"
#include "app/dialogs/messageboxes.h"
#include "app/series/seriesfieldmodel.h"
#include "io/safefile.h"
#include "io/seriescsv.h"
#include "io/systemerror.h"
#include "sim/field/numbers.h"
#include "view/serieschart.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The look and keys both tables share.
void setUpTable(QTableView *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    widget->verticalHeader()->setVisible(false);
    // Tab leaves the table; the arrows move within it.
    widget->setTabKeyNavigation(false);
    widget->horizontalHeader()->setStretchLastSection(true);
    // The view writes the whole numbers itself, so that they sort as numbers.
    widget->setLocale(numbers::shownNumberLocale());
}

QTableWidget *table(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *widget = new QTableWidget(0, int(headers.size()), parent);
    widget->setHorizontalHeaderLabels(headers);
    setUpTable(widget, name);
    return widget;
}

// A cell that shows its number as the program shows numbers: a whole number
// as a number, which sorts as one, a fraction as its text. (Text set over
// a number would be dropped wherever Qt finds the two equal, as "4.0" and 4
// are in an English locale.)
QTableWidgetItem *numberItem(double value, int decimals = 0)
{
    auto *item = new QTableWidgetItem;
    // Halves round away from zero, so 2.5 would show as 3.
    if (decimals == 0)
        item->setData(Qt::DisplayRole, qlonglong(std::llround(value)));
    else
        item->setText(numbers::formatFixed(value, decimals));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The tooltip repeats the text, which may be longer than its column is wide.
QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

// A missing value shows as a dash, so that it cannot be mistaken for a zero.
QTableWidgetItem *optionalItem(const std::optional<double> &value)
{
    return value ? numberItem(*value, 1) : textItem(QStringLiteral("–"));
}

QString settingsText(const SeriesSettings &settings)
{
    // With equal ends there is only one fill value, and the step would say nothing.
    const QString fill = settings.fillFrom == settings.fillTo
                             ? QStringLiteral("Füllung %1 %").arg(settings.fillFrom)
                             : QStringLiteral("Füllung %1 bis %2 % in Schritten von %3 %")
                                   .arg(settings.fillFrom)
                                   .arg(settings.fillTo)
                                   .arg(settings.fillStep);
    // The first arg() fills both places of %1. The call with six strings then fills %2 to %7 in
    // one pass, so the percent signs within the fill text are not searched for place marks while
    // the others are being filled. The seed comes last as %8.
    return QStringLiteral("%1 × %1 Kästchen, %2, %3, %4; %5; %6 Felder je Wert, höchstens %7 Generationen; "
                          "Startzahl %8")
        .arg(settings.cellsPerRow)
        .arg(settings.torus ? QStringLiteral("Torus") : QStringLiteral("begrenzt"), formatRule(settings.rule),
             settings.environmentOn ? QStringLiteral("mit Umwelt") : QStringLiteral("ohne Umwelt"), fill,
             numbers::formatCount(settings.fieldsPerFill), numbers::formatCount(settings.generationLimit))
        .arg(settings.seed);
}

// One point per fill value, in the order of the summaries. Shares are fractions and the chart
// takes percentages: a share of 0.25 becomes 25.
std::vector<SeriesChartPoint> chartPoints(const std::vector<SeriesFillSummary> &summaries)
{
    std::vector<SeriesChartPoint> points;
    for (const SeriesFillSummary &summary : summaries) {
        SeriesChartPoint point;
        point.fillPercent = summary.fillPercent;
        point.meanLifespan = summary.meanGeneration;
        point.extinctPercent = 100 * summary.share(SeriesEndKind::Extinct);
        point.stablePercent = 100 * summary.share(SeriesEndKind::Stable);
        point.periodicPercent = 100 * summary.share(SeriesEndKind::Periodic);
        point.openPercent = 100 * summary.share(SeriesEndKind::Open);
        points.push_back(point);
    }
    return points;
}

} // namespace

QString seriesSummaryPath(const QString &fieldsPath)
{
    const QFileInfo file(fieldsPath);
    const QString suffix = file.suffix();
    // The suffix is what follows the last dot of the file name, and one more character goes for
    // the dot itself: "reihe.alt.csv" gives "reihe.alt-zusammenfassung.csv". A dot in a folder's
    // name does not count, because QFileInfo looks at the file name alone.
    const QString base = suffix.isEmpty() ? fieldsPath : fieldsPath.chopped(suffix.size() + 1);
    return base + QStringLiteral("-zusammenfassung") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// Qt::Window makes this a window of its own even with a parent, which still owns and deletes it.
// The tables, chart and model are children in turn, so no destructor has to free them.
TSeriesResults::TSeriesResults(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SeriesResults"));
    setWindowTitle(QStringLiteral("Ergebnisse der Versuchsreihe"));
    // F1 here opens the help on this page.
    setProperty("helpPage", QStringLiteral("ergebnisse.html"));
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(1200, 760);

    auto *layout = new QVBoxLayout(this);
    Heading = new QLabel(this);
    Heading->setObjectName(QStringLiteral("Heading"));
    Heading->setWordWrap(true);
    layout->addWidget(Heading);

    // fillFillTable() fills these columns by counting up, so the headers and its calls must stay
    // in the same order.
    FillTable = table(this, "FillTable",
                      {QStringLiteral("Füllung"), QStringLiteral("Felder"), QStringLiteral("ausgestorben"),
                       QStringLiteral("stabil"), QStringLiteral("periodisch"), QStringLiteral("offen bis zur Grenze"),
                       QStringLiteral("Generation Mittel"), QStringLiteral("Generation Median"),
                       QStringLiteral("Lebende Zellen Mittel"), QStringLiteral("Häufigste Objekte")});
    Chart = new SeriesChart(this);
    Chart->setMinimumSize(480, 300);
    // A stop of Tab, where a screen reader reads the chart's values.
    Chart->setFocusPolicy(Qt::TabFocus);
    m_fieldModel = new TSeriesFieldModel(this);
    FieldTable = new QTableView(this);
    FieldTable->setModel(m_fieldModel);
    setUpTable(FieldTable, "FieldTable");
    // Rows of one height, so that a million of them lay out at once.
    FieldTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Enabling sorting sorts at once by the header's indicator. Setting the indicator first to the
    // model's own starting state makes that sort return without work.
    FieldTable->horizontalHeader()->setSortIndicator(TSeriesFieldModel::Fill, Qt::AscendingOrder);
    FieldTable->setSortingEnabled(true);
    FieldTable->setToolTip(QStringLiteral("Doppelklick oder Eingabetaste: das Feld im Hauptfenster, bereit zum Start"));
    // The filter sees the table's key presses before the table does, which lets Return choose a
    // field.
    FieldTable->installEventFilter(this);

    auto *top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(FillTable);
    top->addWidget(Chart);
    top->setSizes({560, 600});
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(FieldTable);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    SaveButton = new QPushButton(QStringLiteral("Ergebnisse speichern…"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    Saved = new QLabel(this);
    Saved->setObjectName(QStringLiteral("Saved"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Saved, 1);
    bottom->addWidget(SaveButton);
    layout->addLayout(bottom);

    FillTable->setAccessibleName(QStringLiteral("Ergebnisse je Füllung"));
    Chart->setAccessibleName(QStringLiteral("Diagramm gegen die Füllung"));
    FieldTable->setAccessibleName(QStringLiteral("Ergebnisse je Feld"));
    FieldTable->setAccessibleDescription(FieldTable->toolTip());

    // save() throws when a file cannot be written, and an exception must not pass from a slot
    // through Qt's event loop; hence the guard around it.
    connect(SaveButton, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { save(); }); });
    connect(FieldTable, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { chooseField(index.row()); });
}

void TSeriesResults::chooseField(int row)
{
    // The row is the one on screen, which after a sort differs from the index into results(). A
    // row that shows no field gives -1, and then nothing is emitted.
    const int index = resultOfRow(row);
    if (index >= 0)
        emit fieldChosen(m_settings, results()[std::size_t(index)]);
}

bool TSeriesResults::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FieldTable && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Without a current cell the row is -1 and no field is chosen. The key counts as
            // handled all the same and does not reach the table.
            chooseField(FieldTable->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSeriesResults::showResults(const SeriesSettings &settings, SharedFieldResults results,
                                 bool cancelled)
{
    // The model holds a plain pointer into the old results. It has to let go before m_results is
    // replaced, since that may free the vector while the view still asks for cells.
    m_fieldModel->setResults(nullptr);
    m_settings = settings;
    m_results = std::move(results);
    m_summaries = summarizeSeries(*m_results);
    // The number of fields planned, against which the fields done are shown: three fill values
    // with 100 fields each make 300. The product is taken in 64 bits, so that it cannot overflow
    // an int.
    const qint64 total = qint64(seriesFillValues(settings).size()) * settings.fieldsPerFill;
    QString done = QStringLiteral("%1 von %2 Feldern").arg(numbers::formatCount(qint64(m_results->size())),
                                                          numbers::formatCount(total));
    if (cancelled)
        done += QStringLiteral(", abgebrochen");
    Heading->setText(settingsText(settings) + QStringLiteral(" – ") + done + QLatin1Char('.'));
    fillFillTable();
    Chart->setPoints(chartPoints(m_summaries));
    // By fill, then by field number, as the results come.
    FieldTable->setSortingEnabled(false);
    // The pointer stays valid because m_results shares ownership of the vector until the next
    // call.
    m_fieldModel->setResults(m_results.get());
    // setResults() has put the model back to fill ascending, whatever the user had sorted by
    // before. The header is brought to the same state while sorting is off, so that switching it
    // on again finds the rows already in order.
    FieldTable->horizontalHeader()->setSortIndicator(TSeriesFieldModel::Fill, Qt::AscendingOrder);
    FieldTable->setSortingEnabled(true);
    FieldTable->resizeColumnsToContents();
    Saved->clear();
}

// Rewrites the table in place from m_summaries. setItem() deletes the item it replaces, so a
// second series leaves nothing of the first, and setRowCount() drops surplus rows.
void TSeriesResults::fillFillTable()
{
    FillTable->setRowCount(int(m_summaries.size()));
    for (int row = 0; row < int(m_summaries.size()); ++row) {
        const SeriesFillSummary &summary = m_summaries[std::size_t(row)];
        int column = 0;
        FillTable->setItem(row, column++, numberItem(summary.fillPercent));
        FillTable->setItem(row, column++, numberItem(summary.fields));
        for (SeriesEndKind kind :
             {SeriesEndKind::Extinct, SeriesEndKind::Stable, SeriesEndKind::Periodic, SeriesEndKind::Open}) {
            // With one decimal numberItem() stores a text, to which the percent sign can be added;
            // a whole number would be stored as a number. A share of 0.25 is passed as 25.
            QTableWidgetItem *share = numberItem(100 * summary.share(kind), 1);
            share->setText(share->text() + QStringLiteral(" %"));
            FillTable->setItem(row, column++, share);
        }
        FillTable->setItem(row, column++, optionalItem(summary.meanGeneration));
        FillTable->setItem(row, column++, optionalItem(summary.medianGeneration));
        FillTable->setItem(row, column++, numberItem(summary.meanLiveCells, 1));
        FillTable->setItem(row, column++, textItem(censusText(summary.objects)));
    }
    FillTable->resizeColumnsToContents();
}

int TSeriesResults::resultOfRow(int row) const
{
    return m_fieldModel->resultOfRow(row);
}

// Saves both tables in the order of the results, whatever the field table is sorted by. Cancelling
// the file dialog or refusing to replace the summary returns without writing or changing the Saved
// label.
void TSeriesResults::save()
{
    const QString path = chooseFileToSave(this, QStringLiteral("Ergebnisse speichern"),
                                          {QStringLiteral("CSV-Datei (*.csv)"), QStringLiteral("Alle Dateien (*)")},
                                          QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    const QString summaryPath = seriesSummaryPath(path);
    // A folder that takes no file is said before anything is asked.
    for (const QString &file : {path, summaryPath})
        withFileNamedInErrors(file, [&] { checkFileCanBeSaved(file); });
    // The summary's name is derived and not chosen by the user, so replacing such a file needs a
    // question of its own.
    if (QFileInfo::exists(summaryPath)
        && !confirm(this, QStringLiteral("Die Zusammenfassung kommt in die Datei „%1“, die es schon gibt. "
                                         "Soll sie ersetzt werden?")
                              .arg(QFileInfo(summaryPath).fileName())))
        return;
    // Both contents are complete before the call starts, and both files go into one call. If it
    // throws, the label below is not set and claims no saved file.
    writeFilesTogether({{path, seriesFieldsCsv(*m_results)}, {summaryPath, seriesSummaryCsv(m_summaries)}});
    Saved->setText(QStringLiteral("Gespeichert: „%1“ und „%2“")
                       .arg(QFileInfo(path).fileName(), QFileInfo(summaryPath).fileName()));
}
