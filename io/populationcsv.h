#pragma once

#include <QByteArray>

class PopulationSeries;

// The population series as a table for spreadsheets in German settings:
// UTF-8 with a byte order mark (so that "Ölvorkommen" reads right), fields
// separated by ";", every line ending in CR LF. A header line
// "Generation;Lebewesen;Ölvorkommen;Tornado;GAU", then one line per
// available sample, oldest first: the generation, the live cells and the
// oil, tornado and meltdown cells of the field, in decimal.
QByteArray populationCsv(const PopulationSeries &series);
