/*
 * Turns the results of a series into two semicolon-separated tables, one with a row per field and
 * one with a row per fill percentage. Both are built in memory as UTF-8 bytes with CR LF line ends
 * and returned to the caller. Each function writes its header first and then appends cells in that
 * same order, so a column added or moved in one place must change in the other too.
 */
#include "io/seriescsv.h"

#include "io/rlefile.h"

#include <charconv>
#include <cmath>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// Up to two decimals with a ".", trailing zeros dropped.
QByteArray decimal(double value)
{
    // A value too long for the buffer makes to_chars report an error, and the result is then
    // empty.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    QByteArray result(text, error == std::errc() ? int(end - text) : 0);
    if (result.contains('.')) {
        // Stops at the point, so 100.00 becomes 100 and keeps its whole-number zeros, while 12.50
        // becomes 12.5.
        while (result.endsWith('0'))
            result.chop(1);
        if (result.endsWith('.'))
            result.chop(1);
    }
    // A small negative value such as -0.001 is printed as -0.00 and cut to -0 above.
    return result == "-0" ? QByteArrayLiteral("0") : result;
}

QByteArray optionalDecimal(const std::optional<double> &value)
{
    // A missing value leaves an empty cell, which stays distinct from a real 0.
    return value ? decimal(*value) : QByteArray();
}

// A text field: in double quotes where it holds a separator or a quote.
QByteArray textField(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(';') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    bytes.replace('"', QByteArrayLiteral("\"\""));
    return '"' + bytes + '"';
}

} // namespace

QByteArray seriesFieldsCsv(const std::vector<SeriesFieldResult> &results)
{
    QByteArray csv = QStringLiteral("Füllung;Feld;Datei;Regel;Endzustand;Periode;Generation;Lebende Zellen").toUtf8();
    for (int kind = 0; kind < CensusKindCount; ++kind)
        csv += ';' + censusKindName(CensusKind(kind)).toUtf8();
    csv += QByteArrayLiteral(";sonstige Zellen") + LineEnd;
    for (const SeriesFieldResult &result : results) {
        csv += QByteArray::number(result.fillPercent) + ';' + QByteArray::number(result.fieldNumber) + ';'
               + textField(result.name) + ';' + ruleWithField(result.rule, {result.torus, result.cellsPerRow}).toUtf8()
               + ';' + seriesEndText(result.end, result.period).toUtf8() + ';';
        // Unsettled fields get an empty period cell; the separators around it are written
        // regardless, so later columns stay aligned.
        if (result.settled())
            csv += QByteArray::number(result.period);
        csv += ';' + QByteArray::number(result.generation) + ';' + QByteArray::number(result.liveCells);
        for (int kind = 0; kind < CensusKindCount; ++kind)
            csv += ';' + QByteArray::number(result.census.count[kind]);
        csv += ';' + QByteArray::number(result.census.otherCells) + LineEnd;
    }
    return csv;
}

QByteArray seriesSummaryCsv(const std::vector<SeriesFillSummary> &summaries)
{
    QByteArray csv = QStringLiteral("Füllung;Felder;ausgestorben;stabil;periodisch;offen bis zur Grenze;"
                                    "Generation Mittel;Generation Median;Lebende Zellen Mittel;Häufigste Objekte")
                         .toUtf8()
                     + LineEnd;
    for (const SeriesFillSummary &summary : summaries) {
        csv += QByteArray::number(summary.fillPercent) + ';' + QByteArray::number(summary.fields);
        // The header spells out four end kinds as fixed text, so their number and order must match
        // SeriesEndKind. A share of 0.125 is written as 12.5.
        for (int kind = 0; kind < SeriesEndKindCount; ++kind)
            csv += ';' + decimal(100.0 * summary.share(SeriesEndKind(kind)));
        csv += ';' + optionalDecimal(summary.meanGeneration) + ';' + optionalDecimal(summary.medianGeneration) + ';'
               + decimal(summary.meanLiveCells) + ';' + '"' + censusText(summary.objects).toUtf8() + '"' + LineEnd;
    }
    return csv;
}
