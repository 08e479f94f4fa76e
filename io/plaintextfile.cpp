/*
 * Reads plaintext patterns in one pass of a cursor and writes them row by row. The reader hands
 * every cell and row to a PatternBox, which yields the finished pattern, while name and comments
 * are collected apart and added at the end. The writer puts out its comment lines first and then
 * each row at full width.
 */
#include "io/plaintextfile.h"

#include "io/patternbox.h"
#include "io/textcursor.h"
#include "sim/field/cellgrid.h"
#include "sim/field/fieldsize.h"

Pattern readPlaintext(const QByteArray &bytes, const QString &fileName)
{
    TextCursor cursor(bytes, fileName);
    Pattern found;
    PatternBox box(MaxCellsPerRow);
    std::int64_t row = 0;
    while (!cursor.atEnd()) {
        if (cursor.peek() == '!') {
            cursor.advance();
            const QString text = QString::fromUtf8(cursor.readToLineEnd());
            if (text.startsWith(QLatin1String("Name:")))
                found.name = text.mid(5).trimmed();
            else
                found.comments << text.trimmed();
        } else {
            const TextCursor::Position rowAt = cursor.position();
            std::int64_t column = 0;
            while (!cursor.atLineEnd()) {
                const char c = cursor.peek();
                if (c != '.' && c != 'O' && c != '*')
                    cursor.failUnknownCharacter();
                // Dots are placed as well, because they count for the width: "O.." makes a box
                // three cells wide.
                box.place(row, column, 1, c == '.' ? csEmpty : csAlive, cursor.position());
                ++column;
                cursor.advance();
            }
            // A blank line is a row too.
            box.include(0, row + 1, rowAt);
            ++row;
        }
        // The cursor stands on a line end here. One advance() has to pass a whole CR LF, or every
        // such line would be followed by an extra blank row.
        if (!cursor.atEnd())
            cursor.advance();
    }
    // finish() returns a new pattern that knows only the cells, so the collected texts are copied
    // into it.
    Pattern pattern = box.finish(cursor, cursor.position());
    pattern.name = found.name;
    pattern.comments = found.comments;
    return pattern;
}

QByteArray writePlaintext(const Pattern &field, const QString &baseName, std::int32_t generation)
{
    QByteArray bytes = "!Name: " + baseName.toUtf8() + '\n';
    bytes += "!Cellwright, Generation " + QByteArray::number(generation) + '\n';
    if (field.hasObstacles())
        bytes += "!Hindernisse (Öl, Tornado, GAU) kennt dieses Format nicht; sie sind als leere Zellen gespeichert.\n";
    for (int r = 0; r < field.height(); ++r) {
        // The row starts as all dots and only live cells are overwritten, so obstacles stay dots
        // without a case of their own.
        QByteArray line(field.width(), '.');
        for (int c = 0; c < field.width(); ++c) {
            if (field.at(r, c) == csAlive)
                line[c] = 'O';
        }
        bytes += line + '\n';
    }
    return bytes;
}
