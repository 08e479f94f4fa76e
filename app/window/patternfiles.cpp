/*
 * Brings patterns into the main window's field and writes the field out as a pattern file or a PNG
 * picture. An opened file passes through openPatternFile, which hands a continent to the form and
 * anything else to loadPattern; the library window calls loadPattern directly, as its entries are
 * already in memory. Reading and placing come before the first change to the form, so an error
 * there leaves the field as it was. Both ways of saving build the complete contents in memory
 * before the target file is touched.
 */
#include "app/window/patternfiles.h"

#include "app/dialogs/errordisplay.h"
#include "app/dialogs/filedialogs.h"
#include "app/dialogs/patternlibrarywindow.h"
#include "app/window/fieldlife.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "io/patternfile.h"
#include "io/safefile.h"
#include "io/systemerror.h"
#include "sim/field/errors.h"
#include "sim/field/fieldsize.h"
#include "sim/field/patternplacement.h"
#include "sim/field/population.h"
#include "view/paintbox.h"
#include "view/patternpreview.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

TPatternFiles::TPatternFiles(TForm1 &form)
    : QObject(&form), m_form(form)
{
}

void TPatternFiles::showLibrary()
{
    // A reference to the form's own pointer, so the assignment below stores the window there and
    // the signal is connected just once.
    TPatternLibraryWindow *&library = m_form.PatternLibraryWindow;
    if (!library) {
        library = new TPatternLibraryWindow(PatternCollection::builtIn(), &m_form);
        connect(library, &TPatternLibraryWindow::patternChosen, this, [this](const CollectionEntry &entry) {
            runGuarded(&m_form, [&] {
                loadPattern(RleContents{entry.pattern, entry.rule, formatRule(entry.rule), entry.topology},
                            entry.fileName);
                m_form.raise();
                m_form.activateWindow();
            });
        });
    }
    // Done at each call, not only when the window is made, so the preview takes the form's present
    // colours.
    library->Preview->setColours(m_form.StateColours);
    library->show();
    library->raise();
    library->activateWindow();
}

void TPatternFiles::openPatternFile(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    QByteArray bytes;
    withFileNamedInErrors(path, [&] { bytes = readSmallRegularFile(path); });
    const PatternFileContents contents = readPatternFile(bytes, fileName);
    // A continent goes to the form whole and returns early: the steps of loadPattern, among them
    // switching off the environment, do not apply to it. Its message has no pattern name and gives
    // the size as n × n.
    if (contents.continent) {
        m_form.takeContinent(*contents.continent);
        const int n = contents.continent->cellsPerRow;
        m_form.StatusBar1->setPanelText(0, openedPatternMessage(fileName, QString(), n, n));
        return;
    }

    loadPattern(contents.pattern, fileName);
}

void TPatternFiles::loadPattern(const RleContents &read, const QString &sourceName)
{
    const Pattern &pattern = read.pattern;
    // Worked out while the form is still untouched; if it throws, neither the field nor its
    // history has changed.
    const PatternPlacement placement = placeReadPattern(read, m_form.Edit1->text());

    // The state for undo has to be taken before the rule, edges and cells are overwritten below.
    m_form.FieldLife->record(m_form.FieldLife->currentState());
    if (read.rule)
        m_form.setRule(*read.rule);
    // Like the rule, the edges are optional in a pattern; when absent, the form keeps its present
    // setting.
    if (read.topology) {
        m_form.TorusOn = read.topology->torus;
        m_form.PopupMenu1->Torus->setChecked(m_form.TorusOn);
    }
    // A pattern is meant to run as it was drawn: the environment's obstacles
    // would soon break it up. A field file keeps the option as it is.
    const bool environmentSwitchedOff = m_form.CheckBox1->isChecked();
    // setChecked does not emit clicked, so the click handler is called directly. The old state is
    // kept in a variable because the message at the end still needs it when the box is already
    // off.
    if (environmentSwitchedOff) {
        m_form.CheckBox1->setChecked(false);
        m_form.CheckBox1Click();
    }
    loadPatternIntoField(m_form.Cells, m_form.NeighbourCounts, pattern, placement);
    // Edit1 must hold the new size before ReadFieldSize runs, or the size read would be the one of
    // the field just replaced.
    m_form.Edit1->setText(QString::number(placement.cellsPerRow));
    m_form.ReadFieldSize();
    m_form.GenerationCount = 0;
    m_form.PopulationPercent = populationPercent(pattern.liveCells(), placement.cellsPerRow);
    m_form.GaugePosition = gaugePosition(m_form.PopulationPercent);
    m_form.DrawField();
    m_form.showReadOuts();
    m_form.showGenerationCaption();
    m_form.FieldLife->fieldReplaced();
    QString message = openedPatternMessage(sourceName, pattern.name, pattern.width(), pattern.height());
    if (environmentSwitchedOff)
        message += QStringLiteral(" – Umwelt ausgeschaltet, damit das Muster ungestört läuft");
    m_form.StatusBar1->setPanelText(0, message);
}

void TPatternFiles::openWithDialog()
{
    const QString path = chooseFileToOpen(&m_form, QStringLiteral("Muster öffnen"), openPatternFileFilters());
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        openPatternFile(path);
}

void TPatternFiles::saveWithDialog()
{
    QString filter;
    const QString path = chooseFileToSave(&m_form, QStringLiteral("Muster speichern unter"),
                                          savePatternFileFilters(), QStringLiteral("rle"), &filter);
    if (path.isEmpty())
        return;
    // A size of 0 means there is no field size yet, and the file contents below depend on it.
    if (m_form.CellsPerRow == 0)
        m_form.ReadFieldSize();
    const PatternFormat format = formatForSave(filter, path);
    // completeBaseName drops only the last suffix: "glider.v2.rle" gives the name "glider.v2".
    const PatternSaveDetails details{QFileInfo(path).completeBaseName(), m_form.Edit1->text(),
                                     m_form.GenerationCount, m_form.Rule, m_form.TorusOn};
    // Built before the file is opened for writing, so an error here leaves an existing file at
    // this path unchanged.
    const QByteArray contents = patternFileContents(format, m_form.Cells, m_form.CellsPerRow, details);
    withFileNamedInErrors(path, [&] { writeFileAtomically(path, contents); });
}

void TPatternFiles::savePictureWithDialog()
{
    const QString path = chooseFileToSave(&m_form, QStringLiteral("Bild speichern"),
                                          {QStringLiteral("PNG-Bild (*.png)")}, QStringLiteral("png"));
    if (path.isEmpty())
        return;
    // The field as shown, its frames and marks included: the n x n squares
    // only, not what an earlier, larger field left on the surface beside them.
    if (m_form.CellsPerRow == 0 || m_form.CellSize == 0) {
        m_form.ReadFieldSize();
        m_form.DrawField();
    }
    // The square is limited to the paint box's width: 50 cells of 8 pixels make 400, but a box 380
    // pixels wide gives a picture of 380.
    const int side = std::min(m_form.CellsPerRow * int(m_form.CellSize), m_form.PaintBox1->width());
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is encoded into png through this buffer, which QImage needs open for writing;
    // only the finished bytes go to the file.
    buffer.open(QIODevice::WriteOnly);
    m_form.PaintBox1->grab(QRect(0, 0, side, side)).toImage().save(&buffer, "PNG");
    withFileNamedInErrors(path, [&] { writeFileAtomically(path, png); });
}
