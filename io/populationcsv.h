#pragma once

#include "sim/history/populationseries.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// The population series as a table for spreadsheets in German settings:
// UTF-8 with a byte order mark (so that "Ölvorkommen" reads right), fields
// separated by ";", every line ending in CR LF. A header line
// "Generation;Lebewesen;Ölvorkommen;Tornado;GAU", then one line per
// available sample, oldest first: the generation, the live cells and the
// oil, tornado and meltdown cells of the field, in decimal. When the oldest
// samples are no longer available, the header line says so in a sixth field
// (populationCsvGap).
QByteArray populationCsv(const PopulationSeries &series);

// The same table from the samples of a series taken out of it (oldest
// first) and its gap, on any thread; tells how far it got in percent
// (0..100) through `progress`, when given, every few ten thousand lines.
QByteArray populationCsv(const std::vector<PopulationSample> &samples, const QString &gap,
                         const std::function<void(int percent)> &progress = {});

// The samples still available, oldest first.
std::vector<PopulationSample> populationSamples(const PopulationSeries &series);

// Empty when the series is complete; otherwise that its oldest samples are
// gone: "Die ältesten <m> Generationen fehlen (gespeichert werden nur die
// letzten <capacity>)".
QString populationCsvGap(const PopulationSeries &series);
