#include "io/populationcsv.h"

#include "sim/history/populationseries.h"

QString populationCsvGap(const PopulationSeries &series)
{
    if (series.dropped() == 0)
        return {};
    return QStringLiteral("Die ältesten %1 Generationen fehlen (gespeichert werden nur die letzten %2)")
        .arg(series.dropped())
        .arg(series.capacity());
}

QByteArray populationCsv(const PopulationSeries &series)
{
    QByteArray bytes("\xEF\xBB\xBFGeneration;Lebewesen;\xC3\x96lvorkommen;Tornado;GAU");
    const QString gap = populationCsvGap(series);
    if (!gap.isEmpty())
        bytes += ';' + gap.toUtf8();
    bytes += "\r\n";
    // The longest line: eleven characters of generation, four numbers of at
    // most five digits, separators and line end.
    bytes.reserve(bytes.size() + qsizetype(series.size()) * 36);
    for (std::size_t i = 0; i < series.size(); ++i) {
        const PopulationSample sample = series.at(i);
        bytes += QByteArray::number(sample.generation) + ';' + QByteArray::number(sample.counts.live) + ';'
                 + QByteArray::number(sample.counts.oil) + ';' + QByteArray::number(sample.counts.tornado) + ';'
                 + QByteArray::number(sample.counts.meltdown) + "\r\n";
    }
    return bytes;
}
