#pragma once

#include "sim/field/cellgrid.h"
#include "sim/step/rule.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The census of a settled field: which objects it consists of.
//
// Objects are the groups of live cells that can act on one another during a
// period of the field. Two live cells of the same generation belong to one
// object when they are at most two cells apart in both directions (some cell
// then has both among its eight neighbours, so each may decide that cell's
// next state), and a live cell belongs to the object of the live cells of the
// generation before that are among its neighbours or are itself (the cells it
// was born from or survived with). The generations are those of one period
// of the field, the last one followed by the first again. A beacon is
// therefore one object and not two blocks, a block and a blinker that come
// that close during the period are one object, and a glider on a torus is one
// object however far it travels, as are two gliders following each other on
// the same path only while they come that close.
//
// An object is named when its cells in the field's present generation are
// one of the known objects in any of its eight orientations and (for
// oscillators and the glider) phases, and it behaves like it: the same cells
// again after the object's own period (a glider: moved one cell diagonally
// after four generations, across the edges of a torus). Everything else is
// "sonstige". Obstacle cells (oil, tornado, meltdown) are no objects and not
// counted; they only take part as the cells they are under the rules.

enum class CensusKind {
    Block,
    Beehive,
    Loaf,
    Boat,
    Ship,
    Tub,
    Pond,
    LongBoat,
    Barge,
    Blinker,
    Toad,
    Beacon,
    Glider,
    Other,
};

inline constexpr int CensusKindCount = int(CensusKind::Other) + 1;

// "Block", "Bienenstock", "Laib", "Boot", "Schiff", "Wanne", "Teich",
// "Langboot", "Kahn", "Blinker", "Kröte", "Leuchtfeuer", "Gleiter",
// "sonstige".
QString censusKindName(CensusKind kind);

// A field cell, row and column 1..n.
struct CensusCell
{
    int row = 0;
    int column = 0;

    friend bool operator==(const CensusCell &, const CensusCell &) = default;
};

struct CensusObject
{
    CensusKind kind = CensusKind::Other;
    // Its live cells in the field's present generation, row by row, each row
    // from the left; never empty.
    std::vector<CensusCell> cells;
};

// How many objects of each kind, and the cells of the "sonstige" ones
// together (in the present generation).
struct CensusTally
{
    std::array<int, CensusKindCount> count{};
    int otherCells = 0;

    CensusTally &operator+=(const CensusTally &other);
    friend bool operator==(const CensusTally &, const CensusTally &) = default;
};

struct ObjectCensus
{
    // Ordered by their first cell, row by row from the top-left.
    std::vector<CensusObject> objects;

    CensusTally tally() const;
};

// The census of the field 1..n in `cells`, which repeats itself after
// `period` generations (1 for a stable field; 1..1000) under `rule` on the
// given edges, with obstacles kept as the environment keeps them. A field
// that does not equal itself after `period` generations gives nothing. The
// census runs those generations on copies of its own.
std::optional<ObjectCensus> takeCensus(const TCellGrid &cells, int cellsPerRow, const LifeRule &rule, bool torus,
                                       int period);

// "12 × Block, 7 × Blinker, 3 × Bienenstock, 1 × sonstige (14 Zellen)": the
// named kinds most frequent first (equal counts in the order of CensusKind),
// "sonstige" last with its cells; "keine Objekte" for a field without any.
QString censusText(const CensusTally &tally);
