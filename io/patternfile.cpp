#include "io/patternfile.h"

#include "io/plaintextfile.h"
#include "io/textlinereader.h"
#include "sim/errors.h"
#include "sim/numbers.h"
#include "sim/patternplacement.h"

#include <QFileInfo>

#include <algorithm>

namespace {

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
        numbers::strToInt(QString::fromLatin1(*first));
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

bool looksLikePlaintext(const QByteArray &bytes)
{
    const auto afterByteOrderMark = bytes.begin() + (bytes.startsWith("\xef\xbb\xbf") ? 3 : 0);
    const qsizetype start = std::find_if(afterByteOrderMark, bytes.end(), [](char c) {
                                return c != ' ' && c != '\t' && c != '\r' && c != '\n';
                            }) - bytes.begin();
    if (start == bytes.size())
        return false;
    if (bytes[start] == '!')
        return true;
    for (qsizetype i = start; i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n'; ++i) {
        if (bytes[i] != '.' && bytes[i] != 'O' && bytes[i] != '*')
            return false;
    }
    return true;
}

std::optional<PatternFormat> formatOfExtension(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("rle"))
        return PatternFormat::Rle;
    if (suffix == QLatin1String("cells"))
        return PatternFormat::Plaintext;
    if (suffix == QLatin1String("txt"))
        return PatternFormat::Continent;
    return std::nullopt;
}

} // namespace

PatternFileContents readPatternFile(const QByteArray &bytes, const QString &fileName)
{
    PatternFileContents contents;
    if (isFieldFile(bytes)) {
        contents.format = PatternFormat::Continent;
        TextLineReader lines = lineReaderOver(bytes);
        try {
            contents.continent = parseContinent(lines, fileName);
        } catch (const ConversionError &error) {
            throw FileError(error.message());
        }
        return contents;
    }
    const std::optional<PatternFormat> byExtension = formatOfExtension(fileName);
    const bool plaintext = byExtension == PatternFormat::Plaintext
        || (byExtension != PatternFormat::Rle && looksLikePlaintext(bytes));
    if (plaintext) {
        contents.format = PatternFormat::Plaintext;
        contents.pattern.pattern = readPlaintext(bytes, fileName);
    } else {
        contents.format = PatternFormat::Rle;
        contents.pattern = readRle(bytes, fileName);
    }
    return contents;
}

QString openedPatternMessage(const QString &fileName, const QString &patternName, int width, int height)
{
    const QString size = QStringLiteral("%1 × %2 Zellen").arg(width).arg(height);
    return patternName.isEmpty() ? QStringLiteral("%1: %2").arg(fileName, size)
                                 : QStringLiteral("%1: %2, %3").arg(fileName, patternName, size);
}

QString patternFileFilter(PatternFormat format)
{
    switch (format) {
    case PatternFormat::Rle:
        return QStringLiteral("RLE-Muster (*.rle)");
    case PatternFormat::Plaintext:
        return QStringLiteral("Plaintext-Muster (*.cells)");
    case PatternFormat::Continent:
        break;
    }
    return QStringLiteral("Kontinent-Datei (*.txt)");
}

QStringList openPatternFileFilters()
{
    return {QStringLiteral("Muster (*.rle *.cells *.txt)"), patternFileFilter(PatternFormat::Rle),
            patternFileFilter(PatternFormat::Plaintext), patternFileFilter(PatternFormat::Continent),
            QStringLiteral("Alle Dateien (*)")};
}

QStringList savePatternFileFilters()
{
    return {patternFileFilter(PatternFormat::Rle), patternFileFilter(PatternFormat::Plaintext),
            patternFileFilter(PatternFormat::Continent)};
}

PatternFormat formatForSave(const QString &selectedFilter, const QString &fileName)
{
    if (const std::optional<PatternFormat> byExtension = formatOfExtension(fileName))
        return *byExtension;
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
        return writeRle(fieldPattern(cells, cellsPerRow), details.baseName, details.generation, details.rule,
                        details.torus);
    case PatternFormat::Plaintext:
        return writePlaintext(fieldPattern(cells, cellsPerRow), details.baseName, details.generation);
    case PatternFormat::Continent:
        break;
    }
    return continentFileContents(details.fieldSizeText, cells);
}
