#include "io/clipboardpattern.h"

#include "io/patternfile.h"
#include "io/rlefile.h"
#include "sim/field/errors.h"
#include "sim/field/rectediting.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The lines of the text, each without the blanks at its ends, without the
// blank lines before the first and after the last line that holds anything.
QStringList trimmedLines(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList lines = text.split(lineEnd);
    for (QString &line : lines)
        line = line.trimmed();
    while (!lines.isEmpty() && lines.constFirst().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// RLE's lines of cells as one line each run between comment lines; the
// header line ("x = ...") keeps its own line, whose end ends the rule.
QStringList joinRleCellLines(const QStringList &lines)
{
    QStringList joined;
    bool previousWasCells = false;
    for (const QString &line : lines) {
        const bool comment = line.startsWith(QLatin1Char('#'));
        const bool header = line.startsWith(QLatin1Char('x'));
        if (previousWasCells && !comment && !header) {
            joined.last() += line;
            continue;
        }
        joined << line;
        previousWasCells = !comment && !header;
    }
    return joined;
}

} // namespace

std::optional<QString> copiedPatternText(const Pattern &cells, const LifeRule &rule,
                                         std::optional<int> torusCellsPerRow)
{
    const Pattern live = liveCellsBox(cells);
    if (live.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(writeRleExcerpt(live, rule, torusCellsPerRow));
}

Pattern readPastedPattern(const QString &text, int cellsPerRow, const QString &sourceName)
{
    QStringList lines = trimmedLines(text);
    const std::optional<PatternFormat> format = patternFormatOfText(lines.join(QLatin1Char('\n')).toUtf8());
    if (!format) {
        throw FileError(QStringLiteral("%1: Der Text ist kein Muster, das Cellwright lesen kann (RLE, Plaintext, "
                                       "Life 1.05/1.06).")
                            .arg(sourceName));
    }
    if (*format == PatternFormat::Rle)
        lines = joinRleCellLines(lines);
    const Pattern pattern = readPatternText(*format, lines.join(QLatin1Char('\n')).toUtf8(), sourceName).pattern;
    if (pattern.width() > cellsPerRow || pattern.height() > cellsPerRow) {
        throw FileError(QStringLiteral("%1: Das Muster ist %2 × %3 Zellen groß; das Feld hat nur %4 × %4 Zellen")
                            .arg(sourceName)
                            .arg(pattern.width())
                            .arg(pattern.height())
                            .arg(cellsPerRow));
    }
    return pattern;
}
