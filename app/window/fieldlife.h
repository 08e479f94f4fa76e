#pragma once

#include "sim/history/endstate.h"
#include "sim/history/fieldhistory.h"
#include "sim/history/fieldstart.h"
#include "sim/history/populationseries.h"
#include "sim/step/generation.h"
#include "sim/step/livecellbits.h"

#include <QObject>

#include <array>
#include <optional>

class QLabel;
class QPainter;
class PopulationChart;
class TBackgroundSave;
class TForm1;

// The life of the main window's field over time: the history that
// "Rückgängig" and "Wiederholen" walk, the end-state line and the
// population chart under the objects panel, the CSV of the population, and
// the marks of the next generation. The window tells it of every change of
// the field; everything else it does on its own.
class TFieldLife : public QObject
{
    Q_OBJECT

public:
    // Places the end-state line and the chart in the free area under the
    // objects panel and binds the menu items of the history, the CSV and the
    // marks.
    explicit TFieldLife(TForm1 &form);

    QLabel *EndStateLabel;
    PopulationChart *Chart;

    // The field, its size, the generation count and the read-outs as they
    // stand: what a step of the history keeps.
    FieldSnapshot currentState() const;
    // Keeps the state that a change of the field left, for "Rückgängig".
    void record(const FieldSnapshot &before);
    // Before a run or a single step reads the field size, which may change
    // n: the state its first generation leaves is this one.
    void holdStateBeforeGenerations();
    // Before a generation that the run or the single step has counted
    // already: keeps the state as it was before the count went up.
    void recordBeforeGeneration();
    // After the generation and its clean-up: how it was made, so that the
    // history can keep the next step as this generation, unless something
    // else changed the field since recordBeforeGeneration().
    void generationFinished(const GenerationStep &step);
    // After a change that makes a new field ("Feld generieren", a loaded or
    // opened file): the chart starts afresh, recognition too.
    void fieldReplaced();
    // After an edit (a press, a stamped object): recognition starts afresh.
    void fieldEdited();
    // Where the generation's rules pass is to write the live cells it left,
    // for recognition; nullptr while nothing follows the field, or while
    // recognition need not look at the next field (it repeats).
    std::uint64_t *aliveRowsOfNextGeneration() { return m_following ? m_detector.nextFieldRows() : nullptr; }
    // After a generation was computed with `settings`, with the live cells
    // written as above: recognition and the population. True when an end
    // state was first recognised in this generation.
    bool generationComputed(const GenerationResult &result, const StepSettings &settings);
    // Shows the end-state line and the chart as of the last generation; a
    // run calls it with every generation it shows.
    void show();

    void undo();
    void redo();
    // "Zum Anfang": back to the field before the first generation since the
    // last change of another kind, with its read-outs and chart; a step of
    // the history. Does nothing during a run or at the start.
    void goToStart();
    // "Verlauf speichern…": every generation since the last new field as CSV.
    void saveSeries();
    // The history's items and "Zum Anfang": disabled during a run and where
    // there is no step or the field stands at its start.
    void updateActions(bool running);

    // Works out the marks of the next generation for the field as it is
    // drawn now, while they are switched on, and shows them. The window
    // calls it with every picture of the field and every change of the rule,
    // the edges or "Umwelt"; a run's generations in between are not marked.
    void updateNextStepMarks();
    // The marks over the field; the window's overlay calls this.
    void paintNextStepMarks(QPainter &painter) const;

    // Off, the generations of runs and single steps go into neither the
    // history, the recognition nor the chart; switched on again, recognition
    // and the chart start afresh. The program always has it on; the
    // benchmarks time runs both ways.
    void setFollowing(bool on);

    const PopulationSeries &series() const { return m_series; }
    const EndStateDetector &endState() const { return m_detector; }
    // Whether "Verlauf speichern…" is still writing; seriesSaved() follows.
    bool isSavingSeries() const;

signals:
    // "Verlauf speichern…" has ended, the file written or the error shown.
    void seriesSaved();

private:
    FieldReadOuts readOuts() const;
    // A change other than a generation: the next step cannot be kept as one.
    void forgetLastGeneration();
    void restore(const FieldSnapshot &state);
    void showEndState();

    TForm1 &m_form;
    FieldHistory m_history;
    FieldStart m_start;
    EndStateDetector m_detector;
    PopulationSeries m_series;
    // "Verlauf speichern…" writes on a thread of its own.
    TBackgroundSave *m_seriesSave;
    QString m_savedSeriesGap; // what the file being saved lacks, or empty
    bool m_running = false;
    bool m_following = true;
    std::optional<FieldSnapshot> m_heldBeforeGenerations;
    // Counts the changes of the field other than generations, so that a
    // generation can tell whether one came between its record and its end.
    std::uint64_t m_changes = 0;
    std::uint64_t m_changesBeforeGeneration = 0;
    // The generation that made the field from the step recorded last.
    std::optional<GenerationStep> m_lastGeneration;
    // The last generation's clean-up emptied cells inside the field.
    bool m_cleanUpInsideField = false;
    // It emptied just the border ring of the field, and nothing else changed
    // the field since: the next generation reads nothing outside 1..n.
    bool m_cleanUpOfFieldRing = false;
    // The field and its next generation as the marks show them.
    bool m_marksShown = false;
    int m_marksCellsPerRow = 0;
    int m_marksCellSize = 0;
    TCellGrid m_marksCurrent{};
    TCellGrid m_marksNext{};
};
