#pragma once

#include "sim/census/experimentseries.h"
#include "sim/census/seriessummary.h"

#include <QByteArray>

// The results of an experiment series as tables: UTF-8, fields separated by
// ";", every line ending in CR LF, numbers in decimal with a "." before any
// fraction whatever the locale, so that scripts read them as well as
// spreadsheets. No byte order mark, so that the table piped from the command
// line starts with its header.

// A header line, then one line per field in the given order:
// "Füllung;Feld;Datei;Regel;Endzustand;Periode;Generation;Lebende Zellen"
// and a count column per census kind (the names of censusKindName()), then
// "sonstige Zellen". Regel is the rule and field the field ran under as an
// RLE header writes them ("B3/S23:P100,100", ":T" on a torus); Endzustand
// is seriesEndText(); Periode is empty for extinct and open fields; Datei
// is empty for random fields.
QByteArray seriesFieldsCsv(const std::vector<SeriesFieldResult> &results);

// A header line, then one line per fill value:
// "Füllung;Felder;ausgestorben;stabil;periodisch;offen bis zur Grenze;
// Generation Mittel;Generation Median;Lebende Zellen Mittel;Häufigste Objekte"
// with the shares of the end states in percent (up to two decimals), the
// means with up to two decimals (empty where none), and the most frequent
// objects as censusText() writes them, in double quotes. A text field (the
// file's name) is put in double quotes where it holds ";", a quote or a
// line break, its quotes doubled.
QByteArray seriesSummaryCsv(const std::vector<SeriesFillSummary> &summaries);
