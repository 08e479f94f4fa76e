#pragma once

#include "io/rlefile.h"

#include <QByteArray>
#include <QString>

// Patterns in the Life 1.05 and Life 1.06 formats (.lif, .life), as Golly's
// pattern collection ships them. Both are only read; a save writes RLE or
// plaintext.
//
// Life 1.05, as Golly reads it: the first line is "#Life 1.05"; "#D" and
// "#C" lines are comments, "#N" names Conway's rule, "#R s/b" another rule
// (survival first, as "23/3"; the first word after #R, as Golly takes it),
// other # lines are skipped; "#P x y" starts a block whose rows of . (empty)
// and * (alive) begin at column x, row y (both may be negative); rows
// before any #P start at 0 0. A bare "#P" moves nothing: its rows go on
// where the rows before it would have gone on, at 0 0 before any other
// (Golly's acorn.lif and rabbits.lif have one before their rows).
//
// Life 1.06: the first line is "#Life 1.06", then one live cell a line as
// "x y" (whole numbers, possibly negative, blanks between and around); #
// lines are read as in Life 1.05.
//
// The pattern is the box around the live cells; it must fit in 100 x 100.
// Lines end at CR, LF or CR LF.

// Whether the bytes start with the header line of either version (after an
// optional byte order mark and blank lines).
bool isLife105(const QByteArray &bytes);
bool isLife106(const QByteArray &bytes);

// Reads a whole file of the version its header names. A file that breaks a
// rule throws FileError with "<fileName>, Zeile L, Spalte C: " and the German
// reason; nothing is returned then. Time and memory are linear in the size
// of the file.
RleContents readLife(const QByteArray &bytes, const QString &fileName);
