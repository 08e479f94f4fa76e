#pragma once

#include "sim/field/cellgrid.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TextLineReader;

// The field file "Kontinent.txt" in the current working directory: line 1 is
// the field-size text as typed, then 100 lines of 100 digits 0..4, the states
// of rows and columns 1..100 of the grid (whatever the field size), every
// line ending in CR LF. Line 1 is stored as Latin-1.

// A field file that was read whole and found valid: the field size from
// line 1 (1..100) and the states of rows and columns 1..100.
struct TContinent
{
    static constexpr int Rows = 100;
    static constexpr int Columns = 100;

    int cellsPerRow = 0;
    std::uint8_t states[Rows][Columns]{}; // [row - 1][column - 1]

    // Overwrites rows and columns 1..100 of `cells`; nothing else.
    void copyTo(TCellGrid &cells) const;
};

inline constexpr char ContinentFileName[] = "Kontinent.txt";

// The bytes of the field file for this field-size text and grid. Throws
// FileError, with the reason the loader would give, for a text that would
// not load back: one that is no number ("5a", "7 ", "1e2") or a number
// outside 1..100. Any other text is written as it stands (" 7", "$1A").
QByteArray continentFileContents(const QString &fieldSizeText, const TCellGrid &cells);

// Reads a field file from its lines and checks all of it. Throws
// ConversionError (line 1, or a row character that is not a number) or
// FileError (a field size outside 1..100, a digit 5..9, a row shorter than
// 100 characters, fewer than 101 lines), each message starting with
// "<fileName>, Zeile L" (and ", Spalte C" for a character), and whatever
// the reader's source throws. Lines may end in CR LF, LF or CR.
TContinent parseContinent(TextLineReader &lines, const QString &fileName);

// Replaces "Kontinent.txt" in the working directory whole, through
// writeFileAtomically (io/safefile.h): a failed save leaves the old file as
// it was. Throws FileError as continentFileContents and writeFileAtomically.
void saveContinent(const QString &fieldSizeText, const TCellGrid &cells);

// Reads and checks "Kontinent.txt" from the working directory, through
// readSmallRegularFile (io/safefile.h). Throws FileError as that does,
// otherwise as parseContinent.
TContinent loadContinent();
