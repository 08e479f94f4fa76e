#pragma once

#include "sim/field/pattern.h"
#include "sim/field/patternplacement.h"
#include "sim/step/rule.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Patterns in Golly's run-length encoding (RLE).
//
// Reading: lines starting with # come first (#N the name, #C and #c
// comments, #O the author, other # lines are skipped); then an optional
// header `x = W, y = H` with an optional `, rule = R`; then the cells: items
// of an optional count and one of b or . (empty), o or A (alive), B, C, D
// (oil, tornado, meltdown) and $ (end of row; a count adds empty rows), with
// blanks and line breaks between items, up to an optional ! after which
// nothing counts. Lines end at CR, LF or CR LF.
//
// The rule R is a B/S rule ("B36/S23" or "23/3") with an optional suffix
// ":Pn,n" (a bounded field of n x n cells) or ":Tn,n" (a torus), n 1..100.
//
// The box is W x H (dead margins count) or, without a header, the extent of
// the cells; every cell beyond it widens it. It must fit in the field the
// suffix names, or in 100 x 100 without one.

// The field a rule's suffix names.
struct PatternTopology
{
    bool torus = false;
    int cellsPerRow = 0;

    friend bool operator==(const PatternTopology &, const PatternTopology &) = default;
};

struct RleContents
{
    Pattern pattern;
    std::optional<LifeRule> rule; // when the header names one
    QString ruleText;              // the rule as written, without the suffix
    std::optional<PatternTopology> topology;
};

// Reads a whole RLE file. A file that breaks a rule throws FileError with
// "<fileName>, Zeile L, Spalte C: " and the German reason; nothing is
// returned then. Time and memory are linear in the size of the file.
RleContents readRle(const QByteArray &bytes, const QString &fileName);

// Where a read pattern goes, as placePatternField places it: in a field of
// the size its rule's suffix names, or else of the size `fieldSizeText`
// gives (or one as large as the pattern).
PatternPlacement placeReadPattern(const RleContents &contents, const QString &fieldSizeText);

// The rule with the suffix of its field as the header writes them:
// "B3/S23:P100,100" bounded, "B36/S23:T50,50" on a torus.
QString ruleWithField(const LifeRule &rule, const PatternTopology &field);

// The field (n x n cells, n 1..100) as Golly writes RLE: "#N <baseName>", a #C line
// with the program and the generation, the header
// "x = n, y = n, rule = <rule>:Pn,n" (":Tn,n" on a torus), lines of at most
// 70 characters that split no item, and ! at the end. Without obstacles the
// cells are b and o; with them ., A, B, C, D, and a #C line says what B to
// D are. Line ends are LF.
QByteArray writeRle(const Pattern &field, const QString &baseName, std::int32_t generation,
                    const LifeRule &rule, bool torus);

// A part of a field as Golly copies a selection: the header
// "x = W, y = H, rule = B3/S23" (with the suffix ":Tn,n" when it comes from
// a torus of n x n cells, which other programs take as their field's), the
// cells as writeRle writes them (b and o without obstacles) and !. The
// pattern holds at least one cell.
QByteArray writeRleExcerpt(const Pattern &cells, const LifeRule &rule, std::optional<int> torusCellsPerRow);
// A part of a field saved as a file: the #N and #C lines of writeRle, then
// the part as writeRleExcerpt writes it.
QByteArray writeRleSelection(const Pattern &cells, const QString &baseName, std::int32_t generation,
                             const LifeRule &rule, std::optional<int> torusCellsPerRow);
