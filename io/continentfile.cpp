#include "io/continentfile.h"

#include "io/safefile.h"
#include "io/textlinereader.h"
#include "sim/errors.h"
#include "sim/fieldsize.h"
#include "sim/numbers.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace {

constexpr int FileLines = 1 + TContinent::Rows;

// Line 1 must load back as it was saved: no line end, no end-of-text mark,
// no other control character, and only what Latin-1 holds.
void checkFieldSizeTextCanBeStored(const QString &fieldSizeText)
{
    for (const char32_t code : fieldSizeText.toUcs4()) {
        if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code > 0xff) {
            throw FileError(QStringLiteral("Das Zeichen '%1' aus „Kästchen pro Reihe“ lässt sich nicht in %2 speichern")
                                .arg(QString::fromUcs4(&code, 1), QLatin1String(ContinentFileName)));
        }
    }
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
    checkFieldSizeTextCanBeStored(fieldSizeText);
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

TContinent parseContinent(TextLineReader &lines)
{
    TContinent continent;

    // A file that has ended reads as empty lines; an empty line 1 fails the
    // conversion like any other text.
    const QString firstLine = QString::fromLatin1(lines.readLine().value_or(QByteArray()));
    const std::int32_t cellsPerRow = numbers::strToInt(firstLine);
    if (cellsPerRow < 1 || cellsPerRow > MaxCellsPerRow) {
        throw FileError(QStringLiteral("Zeile 1: Die Feldgröße %1 liegt nicht zwischen 1 und %2")
                            .arg(cellsPerRow)
                            .arg(MaxCellsPerRow));
    }
    continent.cellsPerRow = cellsPerRow;

    for (int r = 1; r <= TContinent::Rows; ++r) {
        const int lineNumber = r + 1;
        const std::optional<QByteArray> line = lines.readLine();
        if (!line) {
            throw FileError(QStringLiteral("Zeile %1 fehlt: Die Datei hat nur %2 statt %3 Zeilen")
                                .arg(lineNumber)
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
                        QStringLiteral("Zeile %1, Spalte %2: %3").arg(lineNumber).arg(c).arg(error.message()));
                }
            }
            if (state > csMeltdown) {
                throw FileError(
                    QStringLiteral("Zeile %1, Spalte %2: Die Ziffer %3 ist kein Zellzustand von 0 bis %4")
                        .arg(lineNumber)
                        .arg(c)
                        .arg(state)
                        .arg(int(csMeltdown)));
            }
            continent.states[r - 1][c - 1] = std::uint8_t(state);
        }
        if (length < TContinent::Columns) {
            throw FileError(QStringLiteral("Zeile %1: Die Zeile hat nur %2 statt %3 Zeichen")
                                .arg(lineNumber)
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
    return parseContinent(lines);
}
