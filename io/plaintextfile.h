#pragma once

#include "sim/field/pattern.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Patterns in the plaintext format (.cells): lines starting with ! are
// comments ("!Name: ..." names the pattern), every other line is a row of
// cells, . empty and O or * alive. Short rows and blank lines are empty
// cells; the box is as wide as the longest row and as high as the number of
// rows. Lines end at CR, LF or CR LF. The format has no obstacles.

// Reads a whole plaintext file. A file that breaks a rule throws FileError
// with "<fileName>, Zeile L, Spalte C: " and the German reason; a box larger
// than 100 x 100 is refused. Time and memory are linear in the file's size.
Pattern readPlaintext(const QByteArray &bytes, const QString &fileName);

// The field (n x n cells): "!Name: <baseName>", a comment with the program and
// the generation, then every row in full. Obstacle cells cannot be written
// and become empty cells; a comment line says so when there are any.
QByteArray writePlaintext(const Pattern &field, const QString &baseName, std::int32_t generation);
