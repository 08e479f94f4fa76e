#include "sim/field/fieldsize.h"

#include "sim/field/numbers.h"

unsigned cellSizeFor(int surfaceHeight, int cellsPerRow)
{
    return static_cast<unsigned>(numbers::roundHalfEven(numbers::divide(surfaceHeight, cellsPerRow)));
}
