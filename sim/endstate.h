#pragma once

#include "sim/cellgrid.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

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
// other. Each field gets a 64-bit fingerprint, kept for the last 1,001
// fields together with a packed copy of the field; a fingerprint that
// matches one before is confirmed by comparing the fields byte by byte, so
// a collision can never report a state that is not there.
//
// All memory is taken once, when the detector is made: 1,001 fields of up to
// 100 x 100 bytes, about 10 MB, and their fingerprints. A generation costs
// one copy of the field, its fingerprint, and a look through at most 1,000
// fingerprints; nothing is allocated.
class EndStateDetector
{
public:
    static constexpr int MaxPeriod = 1000;

    EndStateDetector();

    // Starts recognition afresh from this field, the one that stands after
    // a change other than a generation (an edit, a new or loaded field, a
    // step through the history) in the given generation. The field alone is
    // never recognised as anything.
    void reset(const TCellGrid &cells, int cellsPerRow, std::int32_t generation);

    // The field after generation `generation`, which follows the last one
    // fed (or the one reset() was given). Returns true when this generation
    // turned the result into an end state, from none or from another end
    // state: the generation in which it was first recognised. A field size
    // other than the one before starts recognition afresh from this field.
    bool feed(const TCellGrid &cells, int cellsPerRow, std::int32_t generation);

    const EndState &state() const { return m_state; }

private:
    static constexpr std::size_t Kept = MaxPeriod + 1;
    static constexpr std::size_t FieldBytes = 100 * 100;

    // Packs the field into the next slot of the ring and fingerprints it;
    // returns whether it holds a live cell.
    bool keep(const TCellGrid &cells, int cellsPerRow);
    const std::uint8_t *fieldAt(std::size_t slot) const { return &m_fields[slot * FieldBytes]; }

    std::unique_ptr<std::uint8_t[]> m_fields;
    std::unique_ptr<std::uint64_t[]> m_fingerprints;
    std::size_t m_newest = 0; // slot of the last field kept
    std::size_t m_known = 0;  // fields kept since the reset, at most Kept
    int m_cellsPerRow = 0;
    bool m_newestAlive = false;
    std::int32_t m_liveless = 0; // first generation without live cells, while none has any
    EndState m_state;
};
