#include "sim/field/population.h"

#include "sim/field/numbers.h"

double populationPercent(int population, int cellsPerRow)
{
    return static_cast<double>(population) / static_cast<double>(cellsPerRow * cellsPerRow) * 100.0;
}

QString populationCaption(double percent)
{
    return QStringLiteral("momentan ") + numbers::formatGeneral(percent) + QStringLiteral(" % Bevölkerung");
}

QString roundedPercentText(double percent)
{
    return numbers::formatGeneral(static_cast<double>(numbers::roundHalfEven(percent * 100.0)) / 100.0);
}

int gaugePosition(double percent)
{
    return static_cast<int>(numbers::roundHalfEven(percent));
}
