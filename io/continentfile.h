#pragma once

#include "sim/cellgrid.h"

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

// The bytes of the field file for this field-size text and grid.
QByteArray continentFileContents(const QString &fieldSizeText, const TCellGrid &cells);

// Reads a field file from its lines and checks all of it. Throws
// ConversionError (line 1 or a row character that is not a number) or
// FileError (a field size outside 1..100, a digit 5..9, a row shorter than
// 100 characters, fewer than 101 lines), and whatever the reader's source
// throws.
TContinent parseContinent(TextLineReader &lines);

// Replaces "Kontinent.txt" in the working directory whole: the contents go to
// a new file beside it, are flushed to disk and only then renamed over the
// old file, so a failed save leaves the old file as it was and no new file
// behind. A file that may not be written is refused even though the rename
// would not need to write to it. Throws FileError with the German message
// for the system's error.
void saveContinent(const QString &fieldSizeText, const TCellGrid &cells);

// Reads and checks "Kontinent.txt" from the working directory. Throws
// FileError for a system error, otherwise as parseContinent.
TContinent loadContinent();
