#pragma once

#include <QString>

// The share of live cells among the n x n field cells, in percent: the
// population is divided by n * n first and then multiplied by 100.
double populationPercent(int population, int cellsPerRow);

// "momentan <p> % Bevölkerung", p in the general format of the locale.
QString populationCaption(double percent);

// The percentage for reading from afar, as the large view shows it:
// rounded to two decimals (halves to the even neighbour) and then in the
// general format of the locale, "44,44", "12,5", "50".
QString roundedPercentText(double percent);

// The gauge position: the percentage rounded, halves to the even neighbour.
int gaugePosition(double percent);
