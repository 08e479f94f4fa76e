#include "io/continentfile.h"

#include "io/safefile.h"
#include "io/textlinereader.h"
#include "sim/field/errors.h"
#include "sim/field/fieldsize.h"
#include "sim/field/numbers.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace {

constexpr int FileLines = 1 + TContinent::Rows;

// The field size that line 1 gives. Throws ConversionError for a text that is
// no number, FileError for one outside 1..100; the message names neither
// file nor line.
std::int32_t fieldSizeOfFirstLine(const QString &text)
{
    const std::int32_t cellsPerRow = numbers::strToInt(text);
    if (cellsPerRow < 1 || cellsPerRow > MaxCellsPerRow) {
        throw FileError(QStringLiteral("Die Feldgröße %1 liegt nicht zwischen 1 und %2")
                            .arg(cellsPerRow)
                            .arg(MaxCellsPerRow));
    }
    return cellsPerRow;
}

// "<file>, Zeile L: <message>", or with the column.
QString placeText(const QString &fileName, int line, int column = 0)
{
    return column == 0 ? QStringLiteral("%1, Zeile %2").arg(fileName).arg(line)
                       : QStringLiteral("%1, Zeile %2, Spalte %3").arg(fileName).arg(line).arg(column);
}

} // namespace

void TContinent::copyTo(TCellGrid &cells) const
{
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Columns; ++c)
            cells.at(r, c) = states[r - 1][c - 1];
    }
}

QByteArray continentFileContents(const QString &fieldSizeText, const TCellGrid &cells)
{
    // Only a text that "Kontinent laden" takes back is saved; such a text
    // is plain ASCII.
    try {
        fieldSizeOfFirstLine(fieldSizeText);
    } catch (const CellwrightError &error) {
        throw FileError(QStringLiteral("„Kästchen pro Reihe“ lässt sich nicht in %1 speichern: %2")
                            .arg(QLatin1String(ContinentFileName), error.message()));
    }
    QByteArray bytes = fieldSizeText.toLatin1();
    bytes.reserve(bytes.size() + 2 + TContinent::Rows * (TContinent::Columns + 2));
    bytes += "\r\n";
    for (int r = 1; r <= TContinent::Rows; ++r) {
        // Every state is 0..4 and so exactly one digit.
        for (int c = 1; c <= TContinent::Columns; ++c)
            bytes += char('0' + cells.at(r, c));
        bytes += "\r\n";
    }
    return bytes;
}

TContinent parseContinent(TextLineReader &lines, const QString &fileName)
{
    TContinent continent;

    // A file that has ended reads as empty lines; an empty line 1 fails the
    // conversion like any other text.
    const QString firstLine = QString::fromLatin1(lines.readLine().value_or(QByteArray()));
    try {
        continent.cellsPerRow = fieldSizeOfFirstLine(firstLine);
    } catch (const ConversionError &error) {
        throw ConversionError(QStringLiteral("%1: %2").arg(placeText(fileName, 1), error.message()));
    } catch (const FileError &error) {
        throw FileError(QStringLiteral("%1: %2").arg(placeText(fileName, 1), error.message()));
    }

    for (int r = 1; r <= TContinent::Rows; ++r) {
        const int lineNumber = r + 1;
        const std::optional<QByteArray> line = lines.readLine();
        if (!line) {
            throw FileError(QStringLiteral("%1 fehlt: Die Datei hat nur %2 statt %3 Zeilen")
                                .arg(placeText(fileName, lineNumber))
                                .arg(lineNumber - 1)
                                .arg(FileLines));
        }
        const char *const characters = line->constData();
        const int length = int(line->size());
        for (int c = 1; c <= length; ++c) {
            // A digit is its own value; anything else fails the conversion,
            // which gives the message.
            const char character = characters[c - 1];
            std::int32_t state = character - '0';
            if (character < '0' || character > '9') {
                try {
                    state = numbers::strToInt(QString(QLatin1Char(character)));
                } catch (const ConversionError &error) {
                    throw ConversionError(
                        QStringLiteral("%1: %2").arg(placeText(fileName, lineNumber, c), error.message()));
                }
            }
            if (state > csMeltdown) {
                throw FileError(QStringLiteral("%1: Die Ziffer %2 ist kein Zellzustand von 0 bis %3")
                                    .arg(placeText(fileName, lineNumber, c))
                                    .arg(state)
                                    .arg(int(csMeltdown)));
            }
            continent.states[r - 1][c - 1] = std::uint8_t(state);
        }
        if (length < TContinent::Columns) {
            throw FileError(QStringLiteral("%1: Die Zeile hat nur %2 statt %3 Zeichen")
                                .arg(placeText(fileName, lineNumber))
                                .arg(length)
                                .arg(TContinent::Columns));
        }
    }
    return continent;
}

void saveContinent(const QString &fieldSizeText, const TCellGrid &cells)
{
    writeFileAtomically(QLatin1String(ContinentFileName), continentFileContents(fieldSizeText, cells));
}

TContinent loadContinent()
{
    const QByteArray bytes = readSmallRegularFile(QLatin1String(ContinentFileName));
    qsizetype position = 0;
    TextLineReader lines([&bytes, &position](char *buffer, qsizetype size) -> qsizetype {
        const qsizetype count = std::min(size, bytes.size() - position);
        std::copy_n(bytes.constData() + position, count, buffer);
        position += count;
        return count;
    });
    return parseContinent(lines, QLatin1String(ContinentFileName));
}
