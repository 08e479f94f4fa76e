#pragma once

#include "sim/field/cellgrid.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

#include <cstdint>

// Field files for tests. Rows carry a pattern in which every row and every
// column differs from its neighbours, so a shifted row or column shows.

inline std::uint8_t patternState(int row, int column)
{
    return std::uint8_t((row * 7 + column * 3) % 5);
}

// Line 1 and the 100 pattern rows, without line ends.
inline QList<QByteArray> patternLines(const QByteArray &firstLine)
{
    QList<QByteArray> lines{firstLine};
    for (int r = 1; r <= 100; ++r) {
        QByteArray row;
        for (int c = 1; c <= 100; ++c)
            row += char('0' + patternState(r, c));
        lines << row;
    }
    return lines;
}

// The lines, each followed by the line end.
inline QByteArray joinLines(const QList<QByteArray> &lines, const QByteArray &lineEnd = "\r\n")
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + lineEnd;
    return bytes;
}

// Rows and columns 1..100 with the pattern, the rest of the grid empty.
inline TCellGrid patternGrid()
{
    TCellGrid grid{};
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 100; ++c)
            grid.at(r, c) = patternState(r, c);
    }
    return grid;
}

inline QByteArray patternFile(const QByteArray &firstLine)
{
    return joinLines(patternLines(firstLine));
}

// The pattern file with character `column` (1-based) of line `line` replaced.
inline QByteArray patternFileWith(int line, int column, char character)
{
    QList<QByteArray> lines = patternLines("50");
    lines[line - 1][column - 1] = character;
    return joinLines(lines);
}

// Files that a load must refuse, with the message it must give. Columns:
// present (false: there is no file at all), file, message.
inline void addBadContinentFileRows()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const auto notAnInteger = [](const QByteArray &text) {
        return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(QString::fromLatin1(text));
    };
    // Every message about the file's contents names the file and the line.
    const auto inLine1 = [](const QString &reason) {
        return QStringLiteral("Kontinent.txt, Zeile 1: %1").arg(reason);
    };

    QTest::newRow("missing file") << false << QByteArray() << "Datei nicht gefunden";
    QTest::newRow("empty file") << true << QByteArray() << inLine1(notAnInteger(""));

    QTest::newRow("size with trailing blank") << true << patternFile("50 ") << inLine1(notAnInteger("50 "));
    QTest::newRow("size 5a") << true << patternFile("5a") << inLine1(notAnInteger("5a"));
    QTest::newRow("size 1e2") << true << patternFile("1e2") << inLine1(notAnInteger("1e2"));
    const QByteArray longFirstLine = "1" + QByteArray(120, '0');
    QTest::newRow("size over 100 characters")
        << true << patternFile(longFirstLine) << inLine1(notAnInteger(longFirstLine.left(100)));
    QTest::newRow("size 0") << true << patternFile("0")
                            << inLine1("Die Feldgröße 0 liegt nicht zwischen 1 und 100");
    QTest::newRow("size -3") << true << patternFile("-3")
                             << inLine1("Die Feldgröße -3 liegt nicht zwischen 1 und 100");
    QTest::newRow("size 150") << true << patternFile("150")
                              << inLine1("Die Feldgröße 150 liegt nicht zwischen 1 und 100");
    QTest::newRow("size $65") << true << patternFile("$65")
                              << inLine1("Die Feldgröße 101 liegt nicht zwischen 1 und 100");

    // A character in a row is named with its place.
    const auto inRow = [&](int line, int column, const QByteArray &text) {
        return QStringLiteral("Kontinent.txt, Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(notAnInteger(text));
    };
    QTest::newRow("letter in a row") << true << patternFileWith(31, 17, 'a') << inRow(31, 17, "a");
    QTest::newRow("blank in the last cell") << true << patternFileWith(101, 100, ' ') << inRow(101, 100, " ");
    QTest::newRow("sign in a row") << true << patternFileWith(2, 1, '-') << inRow(2, 1, "-");
    QTest::newRow("NUL in a row") << true << patternFileWith(60, 50, '\0') << inRow(60, 50, QByteArray(1, '\0'));
    QTest::newRow("C1 control in a row") << true << patternFileWith(7, 8, '\x85') << inRow(7, 8, "\x85");
    for (char digit = '5'; digit <= '9'; ++digit) {
        const int line = 2 + (digit - '5') * 20;
        const int column = 1 + (digit - '5') * 24;
        QTest::addRow("digit %c", digit)
            << true << patternFileWith(line, column, digit)
            << QStringLiteral("Kontinent.txt, Zeile %1, Spalte %2: Die Ziffer %3 ist kein Zellzustand von 0 bis 4")
                   .arg(line)
                   .arg(column)
                   .arg(QLatin1Char(digit));
    }
    // The first fault in reading order is the one reported.
    QList<QByteArray> twoFaults = patternLines("50");
    twoFaults[40][70] = '6';
    twoFaults[40][20] = 'x';
    QTest::newRow("letter before a digit 6") << true << joinLines(twoFaults) << inRow(41, 21, "x");

    QList<QByteArray> shortRow = patternLines("50");
    shortRow[11].chop(1);
    QTest::newRow("short row") << true << joinLines(shortRow)
                               << "Kontinent.txt, Zeile 12: Die Zeile hat nur 99 statt 100 Zeichen";
    QList<QByteArray> emptyRow = patternLines("50");
    emptyRow[50].clear();
    QTest::newRow("empty row") << true << joinLines(emptyRow)
                               << "Kontinent.txt, Zeile 51: Die Zeile hat nur 0 statt 100 Zeichen";
    QTest::newRow("Ctrl-Z in a row") << true << patternFileWith(70, 41, 26)
                                     << "Kontinent.txt, Zeile 70: Die Zeile hat nur 40 statt 100 Zeichen";
    QTest::newRow("Ctrl-Z in line 1") << true << patternFile("5\x1a" "0")
                                      << "Kontinent.txt, Zeile 2 fehlt: Die Datei hat nur 1 statt 101 Zeilen";

    const QList<QByteArray> allLines = patternLines("50");
    QTest::newRow("too few lines") << true << joinLines(allLines.first(60))
                                   << "Kontinent.txt, Zeile 61 fehlt: Die Datei hat nur 60 statt 101 Zeilen";
    QTest::newRow("size line only") << true << QByteArray("50\r\n")
                                    << "Kontinent.txt, Zeile 2 fehlt: Die Datei hat nur 1 statt 101 Zeilen";
    QTest::newRow("Ctrl-Z before the last row")
        << true << joinLines(allLines.first(100)) + '\x1a' + allLines.last() + "\r\n"
        << "Kontinent.txt, Zeile 101 fehlt: Die Datei hat nur 100 statt 101 Zeilen";
}

// The bytes of "Kontinent.txt" in the directory, or "<no file>".
inline QByteArray continentFileIn(const QString &directory)
{
    QFile file(QDir(directory).filePath(QStringLiteral("Kontinent.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<no file>");
    return file.readAll();
}

inline bool writeContinentFileIn(const QString &directory, const QByteArray &bytes)
{
    QFile file(QDir(directory).filePath(QStringLiteral("Kontinent.txt")));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes a directory the working directory for the lifetime of the object.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const QString &path)
        : m_previous(QDir::currentPath())
    {
        m_entered = QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }
    WorkingDirectory(const WorkingDirectory &) = delete;
    WorkingDirectory &operator=(const WorkingDirectory &) = delete;

    bool entered() const { return m_entered; }

private:
    QString m_previous;
    bool m_entered = false;
};
