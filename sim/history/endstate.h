#pragma once

#include "sim/field/cellgrid.h"
#include "sim/history/populationseries.h"
#include "sim/step/generation.h"
#include "sim/step/livecellbits.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum class EndStateKind { None, Extinct, Stable, Periodic };

// What the field 1..n (obstacles included) has settled into.
//
// Extinct: the field holds no live cell; `since` is the first generation of
// the unbroken stretch without live cells, the one it died out in.
// Stable and Periodic: the field equals the one `period` generations before
// (1 for Stable, 2..1,000 for Periodic, always the smallest such number);
// `since` is the first generation of the repeating states, the earliest s
// with field(s) = field(s + period) that recognition has seen. A block put
// down in generation 40 is stable since 40, recognised in 41; a blinker run
// from generation 40 is periodic since 40, recognised in 42.
// Extinct goes before the others: an empty field is stable too.
struct EndState
{
    EndStateKind kind = EndStateKind::None;
    std::int32_t since = 0;
    int period = 0;

    friend bool operator==(const EndState &, const EndState &) = default;
};

// "Ausgestorben in Generation 130", "Stabil seit Generation 1103",
// "Periodisch (Periode 2) seit Generation 1103", or empty for none.
QString endStateText(const EndState &state);

// Recognises end states from the fields of a run, one generation after the
// other, and counts each field's cells by state.
//
// Each field is kept as its live cells, one bit per cell, and the layout of
// its obstacles, which changes rarely and is kept once for all fields that
// share it. A field gets a 64-bit fingerprint; fingerprints index chains of
// the fields before it, newest first, so that finding the last field with
// the same fingerprint takes a step or two. A fingerprint that matches is
// confirmed by comparing the fields, so a collision can never report a state
// that is not there.
//
// The memory for the last 1,001 fields is taken once, when the detector is
// made (about 1.6 MB); layouts of obstacles take 10 KB each while one of the
// kept fields has them. A generation costs a pass over the words of its live
// cells (or over its rows, where the rules pass did not give them), which
// compares them with the field a period before on the way; a fingerprint
// only where that field differs; and a few words of book-keeping.
//
// Once the field has settled, its generations cost next to nothing: where
// the caller says that the fields came from one another by the same rules
// alone (feed's `byRulesAlone`), a field that equals the one a period before
// goes on repeating for as long as that holds, since the field 1..n then
// decides the next one. Those fields are not looked at; each is counted as
// the field it repeats. When the repeat may end, the last period of them
// become kept fields like the others (copied through a buffer of up to a
// period's fields, kept for the next time).
class EndStateDetector
{
public:
    static constexpr int MaxPeriod = 1000;

    EndStateDetector();

    // Starts recognition afresh from this field, the one that stands after
    // a change other than a generation (an edit, a new or loaded field, a
    // step through the history) in the given generation. The field alone is
    // never recognised as anything; but a step through the history gives
    // back, as `known`, the state recognised when the field stood there
    // before. That state then holds as if recognition had seen it, dated as
    // it was, until the generations fed show otherwise (a repeat is checked
    // once a period's fields have been fed).
    void reset(const TCellGrid &cells, int cellsPerRow, std::int32_t generation, const EndState &known = {});

    // For a run that starts from the field reset() was given, before any
    // generation is fed: a start field without live cells has died out in
    // its own generation, and is recognised there as extinct. Returns
    // whether it was. The window does not ask: a field that an edit has
    // just emptied shows its end state once a generation has run.
    bool recogniseExtinctStart();

    // The field after generation `generation`, which follows the last one
    // fed (or the one reset() was given). Returns true when this generation
    // turned the result into an end state, from none or from another end
    // state: the generation in which it was first recognised. A field size
    // other than the one before starts recognition afresh from this field.
    //
    // `obstacles` is what the generation did to them, compared with the
    // field fed before. Where they are known (kept or cleared), `aliveRows`
    // may give the live cells as applyRules() wrote them for this field,
    // which saves reading `cells`.
    //
    // `byRulesAlone` gives the settings the generation was made with where it
    // made the field 1..n from the one fed before by the rules alone: no
    // event, and nothing outside 1..n took part (the clean-up before it
    // emptied exactly the border ring of this field size). While generations
    // made so with the same settings repeat an earlier field, neither `cells`
    // nor `aliveRows` is read (debug builds check `cells`).
    bool feed(const TCellGrid &cells, int cellsPerRow, std::int32_t generation,
              ObstacleChange obstacles = ObstacleChange::MayHaveChanged, const std::uint64_t *aliveRows = nullptr,
              const StepSettings *byRulesAlone = nullptr);

    // Room for the live cells of the next field fed, LiveCellRowsWords
    // words: a rules pass that writes them here (applyRules' aliveRows)
    // spares the detector copying them. Good until the next reset or feed.
    // nullptr while the fields repeat: a generation made by the rules alone
    // is then not looked at, and one that is not is read from `cells`.
    std::uint64_t *nextFieldRows() { return isRepeating() ? nullptr : wordsOf(m_newest + 1); }

    const EndState &state() const { return m_state; }
    // While the fields repeat (see the class comment), generations made by
    // the rules alone are not looked at.
    bool isRepeating() const { return m_repeatEnd >= 0; }
    // The cells of each state in the field last fed or reset.
    const PopulationCounts &population() const { return m_population; }

private:
    static constexpr std::size_t Kept = MaxPeriod + 1;
    // Room for rows 1..100, as the rules pass writes them (nextFieldRows).
    static constexpr std::size_t WordsPerField = LiveCellRowsWords;
    static constexpr std::size_t BucketCount = 4096;

    struct Entry
    {
        std::uint64_t fingerprint;
        std::int64_t earlierInBucket; // the number of the field before it in its chain
        std::uint32_t layout;
        std::uint16_t live;
    };

    // Obstacles of a field 1..n: its bytes with live cells as empty ones.
    struct Layout
    {
        std::vector<std::uint8_t> cells;
        std::int64_t lastUsed = -1; // number of the newest field that has it
        PopulationCounts counts;
    };

    // Adds the field as the next one and returns its entry. Fields are
    // numbered from 0 up, across resets, so that a number tells at once
    // whether its field is still kept.
    const Entry &keep(const TCellGrid &cells, int cellsPerRow, ObstacleChange obstacles,
                      const std::uint64_t *aliveRows);
    std::uint32_t layoutOf(const TCellGrid &cells, int cellsPerRow);
    // m_scratch: the obstacles of the field 1..n, live cells as empty ones.
    PopulationCounts obstaclesOf(const TCellGrid &cells, int cellsPerRow);

    // Checks whether the newest field, kept, starts a repeat.
    void startRepeatIfSettled();
    void followRepeat(const TCellGrid &cells);
    // The kept field that field `number` (after m_repeatEnd) repeats.
    std::int64_t repeatedBy(std::int64_t number) const;
    // Keeps the newest fields of the repeat, the last period of it, as
    // fields of their own, so that later fields find them, and ends it.
    void endRepeat();
#ifndef NDEBUG
    bool holdsField(const TCellGrid &cells, std::int64_t number);
#endif
    bool isKept(std::int64_t number) const { return number >= m_oldestKept; }
    std::uint64_t *wordsOf(std::int64_t number) { return &m_words[std::size_t(number) % Kept * WordsPerField]; }
    Entry &entryOf(std::int64_t number) { return m_entries[std::size_t(number) % Kept]; }

    std::unique_ptr<std::uint64_t[]> m_words;
    std::unique_ptr<Entry[]> m_entries;
    std::unique_ptr<std::int64_t[]> m_buckets; // newest field number per bucket, -1 for none
    std::vector<Layout> m_layouts;             // layout k > 0 is m_layouts[k - 1]; 0 is none
    std::vector<std::uint8_t> m_scratch;
    std::int64_t m_newest = -1;
    std::int64_t m_resetField = 0; // the number of the field reset() was given
    // That field, or the newest's MaxPeriod-th predecessor if that is later.
    std::int64_t m_oldestKept = 0;
    int m_cellsPerRow = 0;
    // The earlier field that the newest was found equal to while it was
    // kept, or -1.
    std::int64_t m_newestRepeats = -1;
    PopulationCounts m_population;
    std::int32_t m_liveless = 0; // first generation without live cells, while none has any
    std::int64_t m_newestLiveless = -1; // the number of the newest field without live cells
    EndState m_state;
    // While there are settings, the fields from m_rulesAloneSince on were
    // each made from the one before by the rules alone, with them.
    std::optional<StepSettings> m_rulesAloneSettings;
    std::int64_t m_rulesAloneSince = 0;
    // While the fields repeat (see the class comment): the last field kept
    // equals the one m_repeatPeriod before it, and each field after it the
    // one it repeats. -1 while they do not.
    std::int64_t m_repeatEnd = -1;
    int m_repeatPeriod = 0;
    std::int64_t m_repeatedByNewest = 0; // repeatedBy(m_newest) while they do
    std::vector<std::uint64_t> m_repeatWords; // endRepeat()'s copies
    std::vector<Entry> m_repeatEntries;
};
