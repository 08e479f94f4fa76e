/*
 * Reads RLE text into a pattern with its rule and field, and writes patterns back as RLE. Reading
 * goes strictly forward with one cursor: # lines, an optional header, then the cells, which are
 * gathered in a PatternBox whose limit depends on the header's field. Any fault stops the reading
 * at the position where the faulty part begins. Writing builds the header and the run-length items
 * in rleHeaderAndCells, and the public writers differ only in the name lines and the field they
 * add to it.
 */
#include "io/rlefile.h"

#include "io/patternbox.h"
#include "io/textcursor.h"
#include "sim/field/cellgrid.h"
#include "sim/field/fieldsize.h"

#include <QRegularExpression>

#include <cassert>

namespace {

// Above this a count can only be a fault, and the arithmetic stays far from
// overflowing however many counts a file holds.
constexpr std::int64_t MaxCount = 999'999'999;

// Unlike std::isdigit this takes any char value, including the negative ones that non-ASCII bytes
// may have.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isItemSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A decimal number at the cursor, which must stand on a digit.
std::int64_t readNumber(TextCursor &cursor, const QString &tooLarge)
{
    const TextCursor::Position start = cursor.position();
    std::int64_t value = 0;
    while (!cursor.atEnd() && isDigit(cursor.peek())) {
        // The limit is checked after every digit, so value never gets beyond 9999999999 and cannot
        // overflow. "1000000000" fails at its tenth digit, and the message points to the first.
        value = value * 10 + (cursor.peek() - '0');
        if (value > MaxCount)
            cursor.fail(start, tooLarge);
        cursor.advance();
    }
    return value;
}

// The letters of two-state files (b, o) and of multi-state files (., A to D) are accepted side by
// side, even within one file. No value means that the character is no cell, which the caller
// reports.
std::optional<std::uint8_t> cellState(char c)
{
    switch (c) {
    case 'b':
    case '.':
        return csEmpty;
    case 'o':
    case 'A':
        return csAlive;
    case 'B':
        return csOil;
    case 'C':
        return csTornado;
    case 'D':
        return csMeltdown;
    default:
        return std::nullopt;
    }
}

// One # line, the cursor standing on the #; the line end is left unread.
void readHashLine(TextCursor &cursor, Pattern &pattern)
{
    cursor.advance();
    // A bare # has no kind letter. Without this test the line end would be taken for one and the
    // next line read as its text.
    const char kind = cursor.atLineEnd() ? '\0' : cursor.peek();
    if (kind != '\0')
        cursor.advance();
    const QString text = QString::fromUtf8(cursor.readToLineEnd()).trimmed();
    // A later #N or #O replaces an earlier one, while comments add up. Lines of any other kind are
    // read past and dropped.
    if (kind == 'N')
        pattern.name = text;
    else if (kind == 'C' || kind == 'c')
        pattern.comments << text;
    else if (kind == 'O')
        pattern.author = text;
}

void readHashLines(TextCursor &cursor, Pattern &pattern)
{
    for (;;) {
        // This also passes the line end that readHashLine leaves unread.
        while (!cursor.atEnd() && isItemSeparator(cursor.peek()))
            cursor.advance();
        if (cursor.atEnd() || cursor.peek() != '#')
            return;
        readHashLine(cursor, pattern);
    }
}

void expect(TextCursor &cursor, char wanted, const QString &what)
{
    cursor.skipBlanks();
    // `what` is only the wording for the message; the comparison is with `wanted` alone.
    if (cursor.atEnd() || cursor.peek() != wanted)
        cursor.fail(QStringLiteral("Im Kopf wird %1 erwartet").arg(what));
    cursor.advance();
}

std::int64_t headerNumber(TextCursor &cursor, TextCursor::Position &at)
{
    cursor.skipBlanks();
    // The start of the number is handed back because its size can be judged only later, once the
    // rule has told the field.
    at = cursor.position();
    if (cursor.atEnd() || !isDigit(cursor.peek()))
        cursor.fail(QStringLiteral("Im Kopf wird eine Zahl erwartet"));
    return readNumber(cursor, QStringLiteral("Die Zahl ist zu groß"));
}

// The size the header claims, with the place of each number for the message when it exceeds the
// limit.
struct Header
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    TextCursor::Position widthAt;
    TextCursor::Position heightAt;
};

// "rule = R" up to the line end, the cursor standing after "rule".
void readRule(TextCursor &cursor, RleContents &contents)
{
    expect(cursor, '=', QStringLiteral("'=' nach 'rule'"));
    cursor.skipBlanks();
    const TextCursor::Position ruleAt = cursor.position();
    // The rule takes the whole rest of the line. "B3/S23:T40,40" is split at the colon into the
    // rule "B3/S23" and the suffix "T40,40".
    const QString text = QString::fromLatin1(cursor.readToLineEnd()).trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString ruleText = colon < 0 ? text : text.left(colon).trimmed();
    QString error;
    const std::optional<LifeRule> rule = parseRule(ruleText, &error);
    if (!rule)
        cursor.fail(ruleAt, error);
    contents.rule = rule;
    contents.ruleText = ruleText;
    if (colon < 0)
        return;

    // Blanks before the rule were skipped and Latin-1 gives one character per byte, so an index
    // into the text is also a distance in columns. With the rule at column 20 and the colon at
    // index 6 the message points to column 26.
    const TextCursor::Position suffixAt{ruleAt.line, ruleAt.column + int(colon)};
    const QString suffix = text.mid(colon + 1);
    // At most nine digits keep toInt() within the range of int. The pattern is static, so it is
    // built once and shared by all calls.
    static const QRegularExpression form(QStringLiteral("^([PpTt])(\\d{1,9}),(\\d{1,9})$"));
    const QRegularExpressionMatch match = form.match(suffix);
    if (!match.hasMatch()) {
        cursor.fail(suffixAt, QStringLiteral("Unbekannte Feldangabe ':%1'; erlaubt sind :Pn,n (begrenztes "
                                             "Feld) und :Tn,n (Torus) mit n von 1 bis %2")
                                  .arg(suffix)
                                  .arg(MaxCellsPerRow));
    }
    const int width = match.captured(2).toInt();
    const int height = match.captured(3).toInt();
    // Squareness is tested before the range, so from here on one number stands for the field.
    if (width != height) {
        cursor.fail(suffixAt, QStringLiteral("Das Feld ':%1' ist nicht quadratisch; erlaubt sind nur "
                                             "Felder von n × n Zellen")
                                  .arg(suffix));
    }
    if (width < 1 || width > MaxCellsPerRow) {
        cursor.fail(suffixAt, QStringLiteral("Die Feldgröße %1 liegt nicht zwischen 1 und %2")
                                  .arg(width)
                                  .arg(MaxCellsPerRow));
    }
    contents.topology = PatternTopology{match.captured(1).toUpper() == QLatin1String("T"), width};
}

// "x = W, y = H" with the optional rule, the cursor standing on the x.
Header readHeader(TextCursor &cursor, RleContents &contents)
{
    Header header;
    cursor.advance();
    expect(cursor, '=', QStringLiteral("'=' nach 'x'"));
    header.width = headerNumber(cursor, header.widthAt);
    expect(cursor, ',', QStringLiteral("',' nach der Breite"));
    expect(cursor, 'y', QStringLiteral("'y'"));
    expect(cursor, '=', QStringLiteral("'=' nach 'y'"));
    header.height = headerNumber(cursor, header.heightAt);
    cursor.skipBlanks();
    // After the height the line may end or go on with a comma and the rule; nothing else is
    // accepted.
    if (!cursor.atLineEnd()) {
        expect(cursor, ',', QStringLiteral("',' oder das Zeilenende nach der Höhe"));
        cursor.skipBlanks();
        // The word is compared letter by letter, so the message points to the first one that
        // differs.
        for (const char letter : {'r', 'u', 'l', 'e'}) {
            if (cursor.atEnd() || cursor.peek() != letter)
                cursor.fail(QStringLiteral("Im Kopf wird 'rule' erwartet"));
            cursor.advance();
        }
        readRule(cursor, contents);
    }
    return header;
}

void readCells(TextCursor &cursor, PatternBox &box, Pattern &comments)
{
    std::int64_t row = 0;
    std::int64_t column = 0;
    while (!cursor.atEnd()) {
        const char c = cursor.peek();
        if (isItemSeparator(c)) {
            cursor.advance();
            continue;
        }
        // A line starting with # is a comment line wherever it stands.
        if (c == '#' && cursor.position().column == 1) {
            // The line end stays unread and is skipped as a separator in the next round.
            readHashLine(cursor, comments);
            continue;
        }
        // The cursor stays on the !, so readRle gets its position as the end of the cells.
        // Whatever follows it is not read. Data that runs out ends the cells in the same way.
        if (c == '!')
            return;
        const TextCursor::Position itemAt = cursor.position();
        std::int64_t count = 1;
        if (isDigit(c)) {
            count = readNumber(cursor, QStringLiteral("Die Wiederholungszahl ist zu groß"));
            if (count == 0)
                cursor.fail(itemAt, QStringLiteral("Die Wiederholungszahl 0 ist nicht erlaubt"));
            // The count must touch its item, so "3 o" is refused. The test also ensures that there
            // is a character for the peek() below.
            if (cursor.atEnd() || isItemSeparator(cursor.peek())) {
                cursor.fail(QStringLiteral("Auf die Wiederholungszahl %1 folgt kein Zeichen für Zellen "
                                           "oder Zeilenende")
                                .arg(count));
            }
        }
        const char item = cursor.peek();
        // For "2o3$b" the live cells lie in row 0, columns 0 and 1; then row becomes 3 and column
        // 0, and the empty cell lies at row 3, column 0.
        if (item == '$') {
            row += count;
            column = 0;
        } else if (const std::optional<std::uint8_t> state = cellState(item)) {
            // itemAt is the start of the count, not of the letter, so a message about a run points
            // to the whole item.
            box.place(row, column, count, *state, itemAt);
            column += count;
        } else {
            cursor.failUnknownCharacter();
        }
        cursor.advance();
    }
}

} // namespace

RleContents readRle(const QByteArray &bytes, const QString &fileName)
{
    TextCursor cursor(bytes, fileName);
    RleContents contents;
    // The order is fixed: the header may follow the # lines, and its rule must be known before the
    // box is made.
    readHashLines(cursor, contents.pattern);

    std::optional<Header> header;
    if (!cursor.atEnd() && cursor.peek() == 'x')
        header = readHeader(cursor, contents);

    // A field in the rule narrows the limit: with ":T40,40" the box may have 40 cells a side
    // instead of MaxCellsPerRow.
    PatternBox box(contents.topology ? contents.topology->cellsPerRow : MaxCellsPerRow);
    if (header) {
        // One position covers both numbers, so the one at fault is picked. For x = 30, y = 50 and
        // a limit of 40 it is that of the height.
        const TextCursor::Position at = header->width > box.limit() ? header->widthAt : header->heightAt;
        // The header's size counts even where the cells fill less of it, which keeps empty margins
        // on the right and below.
        box.include(header->width, header->height, at);
    }
    readCells(cursor, box, contents.pattern);
    const TextCursor::Position end = cursor.position();

    // finish() returns only the cells. The name, author and comments, among them comment lines
    // found between the cells, are carried over before the old pattern is replaced.
    Pattern cells = box.finish(cursor, end);
    cells.name = contents.pattern.name;
    cells.author = contents.pattern.author;
    cells.comments = contents.pattern.comments;
    contents.pattern = std::move(cells);
    return contents;
}

namespace {

// Golly's line breaking: an item goes on the current line when it fits in
// 70 characters, else it starts the next one.
class RleBody
{
public:
    void add(std::int64_t count, char item)
    {
        const QByteArray text = (count > 1 ? QByteArray::number(count) : QByteArray()) + item;
        // An item is never split: with 68 characters on the line, "12o" would make 71 and starts
        // the next one. A count of 1 is left out, as RLE allows.
        if (m_line.size() + text.size() > MaxLineLength) {
            m_bytes += m_line + '\n';
            m_line.clear();
        }
        m_line += text;
    }

    QByteArray finish()
    {
        // The end mark goes through add() too, so it also keeps to the line length.
        add(1, '!');
        return m_bytes + m_line + '\n';
    }

private:
    static constexpr qsizetype MaxLineLength = 70;
    QByteArray m_bytes;
    QByteArray m_line;
};

char itemFor(std::uint8_t state, bool multiState)
{
    if (!multiState)
        return state == csAlive ? 'o' : 'b';
    // This relies on the states after csAlive being numbered in a row, so that oil, tornado and
    // meltdown become B, C and D as cellState reads them.
    return state == csEmpty ? '.' : char('A' + state - csAlive);
}

// The lines a saved file starts with: its name and where it comes from.
QByteArray nameAndGenerationLines(const QString &baseName, std::int32_t generation)
{
    return "#N " + baseName.toUtf8() + "\n#C Cellwright, Generation " + QByteArray::number(generation) + '\n';
}

// The header "x = W, y = H, rule = <ruleText>" and the cells, with a #C
// line first that says what B to D are when there are obstacles.
QByteArray rleHeaderAndCells(const Pattern &pattern, const QString &ruleText)
{
    // One obstacle switches the letters of the whole pattern: empty cells become dots and live
    // ones A.
    const bool multiState = pattern.hasObstacles();
    QByteArray bytes;
    if (multiState)
        bytes += "#C Hindernisse: B = Ölverkommen, C = Tornado, D = GAU (A = lebende Zelle)\n";
    bytes += "x = " + QByteArray::number(pattern.width()) + ", y = " + QByteArray::number(pattern.height())
             + ", rule = " + ruleText.toLatin1() + '\n';

    // Empty cells at the end of a row and empty rows at the end are left
    // out; the header's box keeps them.
    RleBody body;
    // The line ends owed before the next row with cells. A live row followed by two empty ones and
    // another live row gives "3$"; two empty rows at the top give "2$". Rows still owed at the end
    // are never written, so a pattern without any cells is just "!".
    std::int64_t pendingRows = 0;
    for (int r = 0; r < pattern.height(); ++r) {
        int end = pattern.width();
        while (end > 0 && pattern.at(r, end - 1) == csEmpty)
            --end;
        if (end == 0) {
            ++pendingRows;
            continue;
        }
        if (pendingRows > 0)
            body.add(pendingRows, '$');
        for (int c = 0; c < end;) {
            const std::uint8_t state = pattern.at(r, c);
            int run = 1;
            // Runs stop at `end`, not at the full width, so the empty cells cut off above do not
            // come back. A row with two empty and two live cells gives "2b2o".
            while (c + run < end && pattern.at(r, c + run) == state)
                ++run;
            body.add(run, itemFor(state, multiState));
            c += run;
        }
        pendingRows = 1;
    }
    return bytes + body.finish();
}

} // namespace

PatternPlacement placeReadPattern(const RleContents &contents, const QString &fieldSizeText)
{
    // Without a field in the rule there is no size from the file, and placePatternField gets only
    // the text of the size edit to go by.
    const std::optional<int> sizeFromFile =
        contents.topology ? std::optional<int>(contents.topology->cellsPerRow) : std::nullopt;
    return placePatternField(contents.pattern.width(), contents.pattern.height(), sizeFromFile, fieldSizeText);
}

QString ruleWithField(const LifeRule &rule, const PatternTopology &field)
{
    // The size is written twice because the notation wants width and height; a torus of 40 gets
    // ":T40,40", the form readRule accepts.
    const QString size = QString::number(field.cellsPerRow);
    return formatRule(rule) + QLatin1Char(':') + QLatin1Char(field.torus ? 'T' : 'P') + size + QLatin1Char(',') + size;
}

QByteArray writeRle(const Pattern &field, const QString &baseName, std::int32_t generation,
                    const LifeRule &rule, bool torus)
{
    // The width alone is written as the field's size, so the pattern must be a whole square field.
    // The assert checks this only in builds without NDEBUG.
    assert(field.width() == field.height() && field.width() >= 1);
    return nameAndGenerationLines(baseName, generation)
           + rleHeaderAndCells(field, ruleWithField(rule, {torus, field.width()}));
}

QByteArray writeRleExcerpt(const Pattern &cells, const LifeRule &rule, std::optional<int> torusCellsPerRow)
{
    assert(!cells.isEmpty());
    // The size comes from the caller because the excerpt's own width is not that of the field.
    // Without it the rule stands alone and reading the text back yields no field.
    const QString ruleText = torusCellsPerRow ? ruleWithField(rule, {true, *torusCellsPerRow}) : formatRule(rule);
    return rleHeaderAndCells(cells, ruleText);
}

QByteArray writeRleSelection(const Pattern &cells, const QString &baseName, std::int32_t generation,
                             const LifeRule &rule, std::optional<int> torusCellsPerRow)
{
    // Adds just the name lines to the excerpt, so the excerpt's condition that `cells` is not
    // empty holds here too.
    return nameAndGenerationLines(baseName, generation) + writeRleExcerpt(cells, rule, torusCellsPerRow);
}
