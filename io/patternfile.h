#pragma once

#include "io/continentfile.h"
#include "io/rlefile.h"
#include "sim/field/cellgrid.h"
#include "sim/step/rule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The pattern files the window opens and saves, whatever their format.

// Life stands for Life 1.05 and 1.06, which are only read.
enum class PatternFormat { Rle, Plaintext, Continent, Life };

// What a file held. For RLE, plaintext and Life `pattern` is filled (a
// plaintext file names no rule and no field, a Life file no field); for a
// field file, `continent`.
struct PatternFileContents
{
    PatternFormat format = PatternFormat::Rle;
    RleContents pattern;
    std::optional<TContinent> continent;
};

// Reads a whole file of any of the formats. Data packed with gzip is
// unpacked first (at most MaxSmallFileBytes of it), and a name ending in .gz
// is taken without that ending. A file whose first line is a number, as the
// field-size edit takes it, is a field file ("Kontinent.txt" under any
// name) and is read as "Kontinent laden" reads one; one starting with
// "#Life 1.05" or "#Life 1.06" is a Life file. Otherwise the extension .rle
// or .cells decides, and without either the contents: a file starting with
// ! or with a row of only ., O and * is plaintext, one whose cells start as
// RLE's do is RLE. Any other file (a .lif without its header among them)
// is "<fileName> ist kein Musterformat, das Cellwright lesen kann (...).",
// the full stop included, since the error display adds none after ")".
// Errors throw FileError with the file's name in front of the German
// reason; nothing is returned then.
PatternFileContents readPatternFile(const QByteArray &packedOrPlain, const QString &fileName);

// The format of a pattern by its contents alone, as readPatternFile tells
// it for a file without an extension that names one (field files aside):
// Life by its header, then plaintext, then RLE; none for other text.
std::optional<PatternFormat> patternFormatOfText(const QByteArray &bytes);
// Reads a pattern of the format (Life, plaintext or RLE) with that format's
// reader; `name` leads its messages. Throws FileError as the readers do.
RleContents readPatternText(PatternFormat format, const QByteArray &bytes, const QString &name);

// The status-bar text after a file was opened: its name, the pattern's name
// when it has one, and the size, e.g. "gun.rle: Gosper glider gun, 36 × 9 Zellen".
QString openedPatternMessage(const QString &fileName, const QString &patternName, int width, int height);

// The filters of the file dialogs: the save dialog offers one per format it
// writes, the open dialog all formats it reads together first.
QString patternFileFilter(PatternFormat format);
QStringList openPatternFileFilters();
QStringList savePatternFileFilters();

// The format a save writes: the one the file's extension names (.rle,
// .cells, .txt, any case), otherwise the one of the chosen filter, and RLE
// when neither names one.
PatternFormat formatForSave(const QString &selectedFilter, const QString &fileName);

// What a save writes besides the cells.
struct PatternSaveDetails
{
    QString baseName;      // the file's name without its directory and extension
    QString fieldSizeText; // the text of the field-size edit, for the field file
    std::int32_t generation = 0;
    LifeRule rule;
    bool torus = false;
};

// The bytes of the file: the field of cellsPerRow x cellsPerRow cells as
// RLE or plaintext, or the whole storage area as the field file.
QByteArray patternFileContents(PatternFormat format, const TCellGrid &cells, int cellsPerRow,
                               const PatternSaveDetails &details);

// The bytes of a file that holds a part of the field of `cellsPerRow` cells
// a row, "Auswahl als Muster speichern…", in its own box: RLE as
// writeRleSelection writes it, or plaintext as writePlaintext writes it. A field file holds whole fields
// only; it throws FileError.
QByteArray selectionFileContents(PatternFormat format, const Pattern &cells, int cellsPerRow,
                                 const PatternSaveDetails &details);
