/*
 * Turns a population series into a semicolon-separated table in two steps: copy the samples and
 * the gap text out of the series, then format them. The second step touches only its arguments, so
 * it can run apart from the series and report its progress.
 */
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

std::vector<PopulationSample> populationSamples(const PopulationSeries &series)
{
    std::vector<PopulationSample> samples(series.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = series.at(i);
    return samples;
}

QByteArray populationCsv(const PopulationSeries &series)
{
    return populationCsv(populationSamples(series), populationCsvGap(series));
}

QByteArray populationCsv(const std::vector<PopulationSample> &samples, const QString &gap,
                         const std::function<void(int percent)> &progress)
{
    // A hex escape runs on as long as hex digits follow. The G after \xBF and the l after \x96 end
    // it; a column name starting with A to F there would be swallowed.
    QByteArray bytes("\xEF\xBB\xBFGeneration;Lebewesen;\xC3\x96lvorkommen;Tornado;GAU");
    if (!gap.isEmpty())
        bytes += ';' + gap.toUtf8();
    bytes += "\r\n";
    // The longest line: eleven characters of generation, four numbers of at
    // most five digits, separators and line end.
    bytes.reserve(bytes.size() + qsizetype(samples.size()) * 36);
    constexpr std::size_t ProgressEvery = 1 << 15;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // With 100000 samples this reports 0, 32, 65 and 98 percent, at every 32768th line. An
        // empty list never enters the loop, so nothing is divided by zero and only the final 100
        // is reported.
        if (progress && i % ProgressEvery == 0)
            progress(int(i * 100 / samples.size()));
        const PopulationSample &sample = samples[i];
        bytes += QByteArray::number(sample.generation) + ';' + QByteArray::number(sample.counts.live) + ';'
                 + QByteArray::number(sample.counts.oil) + ';' + QByteArray::number(sample.counts.tornado) + ';'
                 + QByteArray::number(sample.counts.meltdown) + "\r\n";
    }
    if (progress)
        progress(100);
    return bytes;
}
