#include "io/lifefile.h"

#include "io/patternbox.h"
#include "io/textcursor.h"
#include "sim/field/cellgrid.h"
#include "sim/field/fieldsize.h"

#include <algorithm>
#include <vector>

namespace {

// Above this a coordinate can only be a fault, and differences of two stay
// far from overflowing.
constexpr std::int64_t MaxCoordinate = 999'999'999;

// The first line that is not blank, without its line end.
QByteArray firstLine(const QByteArray &bytes)
{
    qsizetype start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n' || bytes[start] == ' '
                                    || bytes[start] == '\t'))
        ++start;
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return bytes.mid(start, end - start).trimmed();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An optionally signed whole number at the cursor, blanks before it skipped.
std::int64_t readCoordinate(TextCursor &cursor)
{
    cursor.skipBlanks();
    const TextCursor::Position start = cursor.position();
    bool negative = false;
    if (!cursor.atLineEnd() && (cursor.peek() == '-' || cursor.peek() == '+')) {
        negative = cursor.peek() == '-';
        cursor.advance();
    }
    if (cursor.atLineEnd() || !isDigit(cursor.peek()))
        cursor.fail(QStringLiteral("Hier wird eine ganze Zahl erwartet"));
    std::int64_t value = 0;
    while (!cursor.atLineEnd() && isDigit(cursor.peek())) {
        value = value * 10 + (cursor.peek() - '0');
        if (value > MaxCoordinate)
            cursor.fail(start, QStringLiteral("Die Zahl liegt nicht zwischen %1 und %2").arg(-MaxCoordinate).arg(MaxCoordinate));
        cursor.advance();
    }
    return negative ? -value : value;
}

void expectLineEnd(TextCursor &cursor)
{
    cursor.skipBlanks();
    if (!cursor.atLineEnd())
        cursor.failUnknownCharacter();
}

struct LiveCell
{
    std::int64_t x;
    std::int64_t y;
    TextCursor::Position at;
};

// Where the rows of a Life 1.05 block start.
struct Origin
{
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// A # line, the cursor standing on the #. A "#P x y" line moves `origin`
// and gives true; a bare "#P" leaves it and gives false.
bool readHashLine(TextCursor &cursor, RleContents &contents, Origin &origin)
{
    cursor.advance();
    const char kind = cursor.atLineEnd() ? '\0' : cursor.peek();
    if (kind == 'P') {
        cursor.advance();
        cursor.skipBlanks();
        if (cursor.atLineEnd())
            return false;
        origin.x = readCoordinate(cursor);
        origin.y = readCoordinate(cursor);
        expectLineEnd(cursor);
        return true;
    }
    if (kind == 'R') {
        cursor.advance();
        cursor.skipBlanks();
        const TextCursor::Position ruleAt = cursor.position();
        // The rule is the first word; what follows it on the line is no part of it.
        const QByteArray line = cursor.readToLineEnd();
        qsizetype wordEnd = 0;
        while (wordEnd < line.size() && static_cast<unsigned char>(line[wordEnd]) > ' ')
            ++wordEnd;
        const QString text = QString::fromLatin1(line.left(wordEnd));
        QString error;
        const std::optional<LifeRule> rule = parseRule(text, &error);
        if (!rule)
            cursor.fail(ruleAt, error);
        contents.rule = rule;
        contents.ruleText = text;
        return false;
    }
    if (kind != '\0')
        cursor.advance();
    const QString text = QString::fromUtf8(cursor.readToLineEnd()).trimmed();
    if (kind == 'N') {
        contents.rule = LifeRule::conway();
        contents.ruleText = formatRule(LifeRule::conway());
    } else if (kind == 'D' || kind == 'C') {
        contents.pattern.comments << text;
    }
    return false;
}

} // namespace

bool isLife105(const QByteArray &bytes)
{
    return firstLine(bytes) == "#Life 1.05";
}

bool isLife106(const QByteArray &bytes)
{
    return firstLine(bytes) == "#Life 1.06";
}

RleContents readLife(const QByteArray &bytes, const QString &fileName)
{
    const bool blocks = isLife105(bytes);
    TextCursor cursor(bytes, fileName);
    RleContents contents;
    std::vector<LiveCell> cells;
    Origin origin;
    std::int64_t row = 0;
    while (!cursor.atEnd()) {
        cursor.skipBlanks();
        if (cursor.atLineEnd()) {
            if (!cursor.atEnd())
                cursor.advance();
            continue;
        }
        if (cursor.peek() == '#') {
            if (readHashLine(cursor, contents, origin))
                row = 0;
        } else if (blocks) {
            std::int64_t column = 0;
            while (!cursor.atLineEnd()) {
                const char c = cursor.peek();
                if (c == '*')
                    cells.push_back({origin.x + column, origin.y + row, cursor.position()});
                else if (c != '.')
                    cursor.failUnknownCharacter();
                ++column;
                cursor.advance();
            }
            ++row;
        } else {
            const TextCursor::Position at = cursor.position();
            const std::int64_t x = readCoordinate(cursor);
            const std::int64_t y = readCoordinate(cursor);
            cursor.skipBlanks();
            if (!cursor.atLineEnd() && (isDigit(cursor.peek()) || cursor.peek() == '-' || cursor.peek() == '+'))
                cursor.fail(QStringLiteral("Eine Zeile nennt genau zwei Zahlen, x und y einer lebenden Zelle"));
            expectLineEnd(cursor);
            cells.push_back({x, y, at});
        }
        if (!cursor.atEnd())
            cursor.advance();
    }

    // The box around the live cells; one beyond the field names the whole
    // box's size at its place.
    PatternBox box(MaxCellsPerRow);
    if (!cells.empty()) {
        const std::int64_t minX = std::min_element(cells.begin(), cells.end(), [](const LiveCell &a, const LiveCell &b) {
                                      return a.x < b.x;
                                  })->x;
        const std::int64_t minY = std::min_element(cells.begin(), cells.end(), [](const LiveCell &a, const LiveCell &b) {
                                      return a.y < b.y;
                                  })->y;
        for (const LiveCell &cell : cells)
            box.place(cell.y - minY, cell.x - minX, 1, csAlive, cell.at);
    }
    Pattern pattern = box.finish(cursor, cursor.position());
    pattern.comments = contents.pattern.comments;
    contents.pattern = std::move(pattern);
    return contents;
}
