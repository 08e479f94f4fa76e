// cellwright-run: the program's generation step from the command line, on
// RLE files, so that other Life programs can check it.
//
//   cellwright-run soup N SEED RULE bounded|torus OUT.rle
//       writes a random field of N x N cells, four in ten alive as
//       "Feld generieren" places them, with the rule and the field in the
//       header, as the program saves it
//   cellwright-run run IN.rle GENERATIONS OUT.rle
//       reads a pattern with its rule and field (":Pn,n" or ":Tn,n"; without
//       one a bounded field just large enough), runs the generations with
//       the environment off and writes the field
//   cellwright-run same A.rle B.rle
//       exit status 0 when the live cells of both files are the same, each
//       taken in the smallest box around them; otherwise both are printed
//       and the status is 1
//
// Faults print their message and give the status 2. Files, numbers, fills
// and generations are the program's own units; this file only calls them.

#include "io/rlefile.h"
#include "io/safefile.h"
#include "sim/field/cellgrid.h"
#include "sim/field/errors.h"
#include "sim/field/numbers.h"
#include "sim/field/pattern.h"
#include "sim/field/patternplacement.h"
#include "sim/field/randomfill.h"
#include "sim/field/randomsource.h"
#include "sim/field/rectediting.h"
#include "sim/step/generation.h"
#include "sim/step/rule.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

int soup(const QStringList &arguments)
{
    const int n = numbers::strToInt(arguments[0]);
    const auto seed = static_cast<std::uint32_t>(numbers::strToInt(arguments[1]));
    QString error;
    const std::optional<LifeRule> rule = parseRule(arguments[2], &error);
    if (!rule || n < 1 || n > 100)
        throw CellwrightError(rule ? QStringLiteral("Die Feldgröße %1 liegt nicht zwischen 1 und 100").arg(n) : error);
    static TCellGrid cells;
    static TCellGrid counts;
    clearForFill(cells, counts, n);
    RandomSource random(seed);
    placeLiveCells(cells, n, cellsToPlace(40, n), random);
    writeFileAtomically(arguments[4], writeRle(fieldPattern(cells, n), QStringLiteral("soup"), 0, *rule,
                                               arguments[3] == QLatin1String("torus")));
    return 0;
}

int run(const QStringList &arguments)
{
    const RleContents contents = readRle(readSmallRegularFile(arguments[0]), arguments[0]);
    const int generations = numbers::strToInt(arguments[1]);
    const LifeRule rule = contents.rule.value_or(LifeRule::conway());
    const bool torus = contents.topology && contents.topology->torus;
    const PatternPlacement placement = placeReadPattern(contents, QString());

    static TCellGrid cells;
    static TCellGrid counts;
    loadPatternIntoField(cells, counts, contents.pattern, placement);
    // A generation as the window makes it with the environment off.
    const GenerationStep step{placement.cellsPerRow, StepSettings{rule, torus, false}, RandomSource(),
                              placement.cellsPerRow};
    for (int g = 0; g < generations; ++g)
        repeatGeneration(cells, counts, step);
    writeFileAtomically(arguments[2], writeRle(fieldPattern(cells, placement.cellsPerRow), QStringLiteral("run"),
                                               generations, rule, torus));
    return 0;
}

// The live cells of a file in the smallest box around them. Golly writes an
// empty universe as a header with no box ("x = 0, y = 0"), which the
// program does not open.
QStringList liveCellsOfFile(const QString &path)
{
    const QByteArray bytes = readSmallRegularFile(path);
    static const QRegularExpression emptyUniverse(QStringLiteral("^x = 0, y = 0\\b"),
                                                  QRegularExpression::MultilineOption);
    if (emptyUniverse.match(QString::fromLatin1(bytes)).hasMatch())
        return {};
    return liveCellsBox(readRle(bytes, path).pattern).rows();
}

int same(const QStringList &arguments)
{
    const QStringList a = liveCellsOfFile(arguments[0]);
    const QStringList b = liveCellsOfFile(arguments[1]);
    if (a == b)
        return 0;
    std::fprintf(stdout, "%s:\n%s\n%s:\n%s\n", qPrintable(arguments[0]), qPrintable(a.join(QLatin1Char('\n'))),
                 qPrintable(arguments[1]), qPrintable(b.join(QLatin1Char('\n'))));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    try {
        if (command == QLatin1String("soup") && arguments.size() == 5)
            return soup(arguments);
        if (command == QLatin1String("run") && arguments.size() == 3)
            return run(arguments);
        if (command == QLatin1String("same") && arguments.size() == 2)
            return same(arguments);
    } catch (const CellwrightError &error) {
        std::fprintf(stderr, "cellwright-run: %s\n", error.what());
        return 2;
    }
    std::fprintf(stderr, "usage: cellwright-run soup N SEED RULE bounded|torus OUT.rle\n"
                         "       cellwright-run run IN.rle GENERATIONS OUT.rle\n"
                         "       cellwright-run same A.rle B.rle\n");
    return 2;
}
