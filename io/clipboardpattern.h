#pragma once

#include "sim/field/pattern.h"
#include "sim/step/rule.h"

#include <QString>

#include <optional>

// Patterns as text, the way Life programs and web pages pass them on: what
// a copy puts on the clipboard and what a paste, or text dropped on the
// window, takes from it.

// The text of a copy: the live cells of `cells` in the box around them, as
// RLE with Golly's header ("x = 12, y = 7, rule = B3/S23", ":Tn,n" after the
// rule on a torus of n x n cells) and without obstacles, which other
// programs do not know. None when `cells` has no live cell.
std::optional<QString> copiedPatternText(const Pattern &cells, const LifeRule &rule,
                                         std::optional<int> torusCellsPerRow);

// The pattern in a text as a web page, a forum post or another program
// gives it: RLE, plaintext (.cells) or Life 1.05/1.06, told apart by the
// contents, with or without their comment and header lines. Before it is
// read, each line loses the blanks at its ends (spaces, tabs, no-break
// spaces), blank lines around the pattern go, any line end counts (CR, LF,
// CR LF), and RLE's lines of cells are joined, so that a line broken inside
// an item still reads.
//
// Refused, with FileError and a German message led by `sourceName` (such as
// "Zwischenablage"), and nothing returned:
// - text that is no pattern: "<source>: Der Text ist kein Muster, ..." or,
//   where a reader found the fault, its message with line and column;
// - a rule Cellwright cannot compute: the reader's message, which names the
//   rule's family where it knows it ("Regeln der Art 'Generations' ...");
// - a pattern larger than the field of n x n cells, with both sizes: the
//   reader's message above 100 x 100, otherwise
//   "<source>: Das Muster ist W × H Zellen groß; das Feld hat nur n × n Zellen".
Pattern readPastedPattern(const QString &text, int cellsPerRow, const QString &sourceName);
