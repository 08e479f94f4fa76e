#pragma once

#include "sim/field/pattern.h"
#include "sim/history/endstate.h"
#include "sim/step/rule.h"

#include <QString>

#include <cstdint>

// What a pattern does when it runs alone: the facts the pattern library
// shows beside its preview.
//
// The pattern runs centred on a bounded field of 100 x 100 cells without
// the environment, under its own rule. Still lifes, oscillators and
// spaceships are recognised by the shape of their live cells, which must
// come back (moved or not) while the field still runs as an unbounded plane
// would, before a cell just beyond the edge would have been born: a
// spaceship is known before it crashes into the edge. A gun is
// recognised while its gliders are still in flight: the part of the field
// that the pattern's box covers repeats with period p, for two whole
// periods, while the field gains the same number of cells in each. Everything else runs to its end
// state, as the window's "Bei Endzustand anhalten" recognises it, and is
// counted by the census.

enum class PatternBehaviour {
    Still,      // the same cells in the next generation
    Oscillator, // the same cells again after `period` >= 2 generations
    Spaceship,  // the same shape after `period` generations, moved by (dx, dy)
    Gun,        // the box repeats every `period` generations while `growth` cells leave it
    Settles,    // reaches an end state (`endState`) in the field
    Unsettled,  // neither within `generationLimit` generations
};

struct PatternFacts
{
    int liveCells = 0;
    int width = 0;  // the pattern's box, dead margins included
    int height = 0;
    PatternBehaviour behaviour = PatternBehaviour::Unsettled;
    // Still: 1; Oscillator, Spaceship, Gun: their period; Settles: the
    // period of the end state (0 when it died out).
    int period = 0;
    // Spaceship: columns to the right and rows down per period.
    int dx = 0;
    int dy = 0;
    // Spaceship: the generation from which the shape repeats (0 for a
    // spaceship drawn as one).
    std::int32_t since = 0;
    // Gun: the cells the field gains every period.
    int growth = 0;
    // Settles: the end state and the census text of the field in it (empty
    // when it died out).
    EndState endState;
    QString census;
    std::int32_t generationLimit = 0;
};

// The facts of `pattern` (at most 100 x 100 cells) under `rule`, running at
// most `generationLimit` generations (>= 1). Costs a few milliseconds for
// the patterns of the collection.
PatternFacts computePatternFacts(const Pattern &pattern, const LifeRule &rule, std::int32_t generationLimit = 2000);

// A spaceship's speed as Life writes it: the larger of |dx| and |dy| cells
// per `period` generations as a reduced fraction of c ("c", "c/4", "2c/5"),
// then its direction: "orthogonal" along a row or column, "diagonal" at
// 45 degrees, "schräg" otherwise. E.g. "c/4 diagonal" for the glider.
QString spaceshipSpeedText(int dx, int dy, int period);

// One German line for the window: cells and box, then the behaviour, e.g.
// "5 Zellen, 3 × 3; bewegt sich alle 4 Generationen um (1, 1): c/4 diagonal".
QString patternFactsText(const PatternFacts &facts);
