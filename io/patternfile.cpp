/*
 * Works out which format a pattern's bytes are in, passes them to that format's reader, and for
 * saving chooses a format and the writer that belongs to it. Opening runs through readPatternFile:
 * gzip data is unpacked, a field file is split off, then header, extension and contents settle the
 * format for readPatternText. The probes on the way only look at the bytes and answer yes or no;
 * error messages with a position come from the readers. Saving starts with formatForSave, whose
 * result goes to patternFileContents for a whole field or to selectionFileContents for a part of
 * one.
 */
#include "io/patternfile.h"

#include "io/gzipdata.h"
#include "io/lifefile.h"
#include "io/plaintextfile.h"
#include "io/safefile.h"
#include "io/textcursor.h"
#include "io/textlinereader.h"
#include "sim/field/errors.h"
#include "sim/field/numbers.h"
#include "sim/field/patternplacement.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The returned reader refers to `bytes` without copying them, so the array must outlive it. Each
// reader has its own offset and starts at the first byte; at the end of the data the callback
// returns 0.
TextLineReader lineReaderOver(const QByteArray &bytes)
{
    return TextLineReader([&bytes, offset = qsizetype(0)](char *buffer, qsizetype size) mutable {
        const qsizetype count = std::min(size, bytes.size() - offset);
        std::copy_n(bytes.constData() + offset, count, buffer);
        offset += count;
        return count;
    });
}

bool isFieldFile(const QByteArray &bytes)
{
    TextLineReader lines = lineReaderOver(bytes);
    const std::optional<QByteArray> first = lines.readLine();
    if (!first)
        return false;
    try {
        // The converted number is not used: the exception is the answer "no". Only the first line
        // is tested, so faults further down show up later, in parseContinent.
        numbers::strToInt(QString::fromLatin1(*first));
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

bool looksLikePlaintext(const QByteArray &bytes)
{
    // `start` counts from the first byte of the data, byte order mark included: for a mark, a line
    // feed and "!Name: a" it is 4.
    const auto afterByteOrderMark = bytes.begin() + (bytes.startsWith("\xef\xbb\xbf") ? 3 : 0);
    const qsizetype start = std::find_if(afterByteOrderMark, bytes.end(), [](char c) {
                                return c != ' ' && c != '\t' && c != '\r' && c != '\n';
                            }) - bytes.begin();
    if (start == bytes.size())
        return false;
    if (bytes[start] == '!')
        return true;
    // One row is enough to decide. ".O." is accepted, "bo$" fails at its b, and a blank after the
    // cells fails too.
    for (qsizetype i = start; i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n'; ++i) {
        if (bytes[i] != '.' && bytes[i] != 'O' && bytes[i] != '*')
            return false;
    }
    return true;
}

std::optional<PatternFormat> formatOfExtension(const QString &fileName)
{
    // suffix() is what follows the last dot, so "a.b.RLE" gives "rle". "glider.rle.gz" would give
    // "gz", which is why readPatternFile cuts that ending off first.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("rle"))
        return PatternFormat::Rle;
    if (suffix == QLatin1String("cells"))
        return PatternFormat::Plaintext;
    if (suffix == QLatin1String("txt"))
        return PatternFormat::Continent;
    if (suffix == QLatin1String("lif") || suffix == QLatin1String("life"))
        return PatternFormat::Life;
    return std::nullopt;
}

// Whether the cells of an RLE file could start here: after the # lines, a
// header "x = ..." or an item (a count, a cell letter, $ or !).
bool looksLikeRle(const QByteArray &bytes)
{
    // The cursor gets no file name because nothing here makes it report an error.
    TextCursor cursor(bytes, QString());
    for (;;) {
        while (!cursor.atEnd() && (cursor.peek() == ' ' || cursor.peek() == '\t' || cursor.atLineEnd()))
            cursor.advance();
        if (cursor.atEnd())
            return false;
        if (cursor.peek() != '#')
            break;
        cursor.readToLineEnd();
    }
    // Apart from x, which opens the header, these are the characters readCells takes as items or
    // counts. A character added to one place belongs in the other as well.
    return QByteArrayLiteral("0123456789xbo.ABCD$!").contains(cursor.peek());
}

[[noreturn]] void throwNotAPatternFormat(const QString &fileName)
{
    throw FileError(QStringLiteral("%1 ist kein Musterformat, das Cellwright lesen kann (RLE, Plaintext, Life 1.05/1.06).")
                        .arg(fileName));
}

} // namespace

PatternFileContents readPatternFile(const QByteArray &packedOrPlain, const QString &fileName)
{
    // "glider.rle.gz" is read as "glider.rle" once unpacked.
    QString formatName = fileName;
    QByteArray bytes = packedOrPlain;
    // Only formatName loses the ending; messages keep the full fileName that the user chose.
    if (isGzipData(packedOrPlain)) {
        bytes = gunzip(packedOrPlain, fileName, MaxSmallFileBytes);
        if (formatName.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive))
            formatName.chop(3);
    }

    PatternFileContents contents;
    if (isFieldFile(bytes)) {
        contents.format = PatternFormat::Continent;
        // A fresh reader is needed, since isFieldFile used up the first line in its own.
        TextLineReader lines = lineReaderOver(bytes);
        try {
            contents.continent = parseContinent(lines, fileName);
        } catch (const ConversionError &error) {
            // The conversion error is turned into a FileError so that callers have one type to
            // catch.
            throw FileError(error.message());
        }
        return contents;
    }
    const std::optional<PatternFormat> byExtension = formatOfExtension(formatName);
    // This has to come before the contents are asked: a .lif file without its header could
    // otherwise pass as plaintext or RLE.
    if (byExtension == PatternFormat::Life && !isLife105(bytes) && !isLife106(bytes))
        throwNotAPatternFormat(fileName);
    // A Life header beats the extension, so "a.rle" starting with "#Life 1.06" is read as Life. A
    // .cells file whose contents match nothing still goes to the plaintext reader, which can name
    // the line and column at fault. The extension .txt does not count here; the contents decide.
    std::optional<PatternFormat> format = patternFormatOfText(bytes);
    // The extension decides between RLE and plaintext; the contents only
    // where it names neither.
    if (format != PatternFormat::Life && (byExtension == PatternFormat::Rle || byExtension == PatternFormat::Plaintext))
        format = byExtension;
    if (!format)
        throwNotAPatternFormat(fileName);
    contents.format = *format;
    contents.pattern = readPatternText(*format, bytes, fileName);
    return contents;
}

std::optional<PatternFormat> patternFormatOfText(const QByteArray &bytes)
{
    // The order matters. A Life header starts with #, which looksLikeRle would skip as a comment
    // line, and "!" or a row of dots would also pass as the start of RLE cells.
    if (isLife105(bytes) || isLife106(bytes))
        return PatternFormat::Life;
    if (looksLikePlaintext(bytes))
        return PatternFormat::Plaintext;
    if (looksLikeRle(bytes))
        return PatternFormat::Rle;
    return std::nullopt;
}

RleContents readPatternText(PatternFormat format, const QByteArray &bytes, const QString &name)
{
    switch (format) {
    case PatternFormat::Life:
        return readLife(bytes, name);
    case PatternFormat::Plaintext:
        return RleContents{readPlaintext(bytes, name), std::nullopt, QString(), std::nullopt};
    case PatternFormat::Rle:
    case PatternFormat::Continent: // never a pattern text's format
        break;
    }
    return readRle(bytes, name);
}

QString openedPatternMessage(const QString &fileName, const QString &patternName, int width, int height)
{
    const QString size = QStringLiteral("%1 × %2 Zellen").arg(width).arg(height);
    // Both texts go into one arg() call, which replaces all places at once. With chained calls a
    // file name containing "%1" would itself be filled in.
    return patternName.isEmpty() ? QStringLiteral("%1: %2").arg(fileName, size)
                                 : QStringLiteral("%1: %2, %3").arg(fileName, patternName, size);
}

// The text is also a key: formatForSave compares the dialog's chosen filter with it, so the dialog
// has to get these strings unchanged.
QString patternFileFilter(PatternFormat format)
{
    switch (format) {
    case PatternFormat::Rle:
        return QStringLiteral("RLE-Muster (*.rle)");
    case PatternFormat::Plaintext:
        return QStringLiteral("Plaintext-Muster (*.cells)");
    case PatternFormat::Life:
        return QStringLiteral("Life-1.05/1.06-Muster (*.lif *.life)");
    case PatternFormat::Continent:
        break;
    }
    return QStringLiteral("Kontinent-Datei (*.txt)");
}

QStringList openPatternFileFilters()
{
    // The first two entries are written out here because they include .rle.gz, which is opened but
    // not offered for saving.
    return {QStringLiteral("Muster (*.rle *.rle.gz *.cells *.lif *.life *.txt)"),
            QStringLiteral("RLE-Muster (*.rle *.rle.gz)"),
            patternFileFilter(PatternFormat::Plaintext),
            patternFileFilter(PatternFormat::Life),
            patternFileFilter(PatternFormat::Continent),
            QStringLiteral("Alle Dateien (*)")};
}

QStringList savePatternFileFilters()
{
    return {patternFileFilter(PatternFormat::Rle), patternFileFilter(PatternFormat::Plaintext),
            patternFileFilter(PatternFormat::Continent)};
}

PatternFormat formatForSave(const QString &selectedFilter, const QString &fileName)
{
    // Life files are only read.
    if (const std::optional<PatternFormat> byExtension = formatOfExtension(fileName);
        byExtension && byExtension != PatternFormat::Life)
        return *byExtension;
    // RLE needs no test, being the result when nothing matches. "gun.lif" with the plaintext
    // filter is therefore saved as plaintext, with any unknown filter as RLE.
    for (const PatternFormat format : {PatternFormat::Plaintext, PatternFormat::Continent}) {
        if (selectedFilter == patternFileFilter(format))
            return format;
    }
    return PatternFormat::Rle;
}

QByteArray patternFileContents(PatternFormat format, const TCellGrid &cells, int cellsPerRow,
                               const PatternSaveDetails &details)
{
    switch (format) {
    case PatternFormat::Rle:
    case PatternFormat::Life: // only read; formatForSave never chooses it
        return writeRle(fieldPattern(cells, cellsPerRow), details.baseName, details.generation, details.rule,
                        details.torus);
    case PatternFormat::Plaintext:
        return writePlaintext(fieldPattern(cells, cellsPerRow), details.baseName, details.generation);
    case PatternFormat::Continent:
        break;
    }
    // The field file takes the whole grid and the text of the size edit; cellsPerRow plays no part
    // in it.
    return continentFileContents(details.fieldSizeText, cells);
}

QByteArray selectionFileContents(PatternFormat format, const Pattern &cells, int cellsPerRow,
                                 const PatternSaveDetails &details)
{
    switch (format) {
    case PatternFormat::Rle:
    case PatternFormat::Life: // only read; formatForSave never chooses it
        // The selection's box says nothing about the size of the field, so a torus passes
        // cellsPerRow along; without a torus the rule is written without a field.
        return writeRleSelection(cells, details.baseName, details.generation, details.rule,
                                 details.torus ? std::optional(cellsPerRow) : std::nullopt);
    case PatternFormat::Plaintext:
        return writePlaintext(cells, details.baseName, details.generation);
    case PatternFormat::Continent:
        break;
    }
    throw FileError(QStringLiteral("Eine Auswahl wird als RLE- oder Plaintext-Muster gespeichert; eine "
                                   "Kontinent-Datei (.txt) hält nur ganze Felder"));
}
