#pragma once

#include <QString>

// The share of live cells among the n x n field cells, in percent: the
// population is divided by n * n first and then multiplied by 100.
double populationPercent(int population, int cellsPerRow);

// "momentan <p> % Bevölkerung", p in the general format of the locale.
QString populationCaption(double percent);

// The gauge position: the percentage rounded, halves to the even neighbour.
int gaugePosition(double percent);
