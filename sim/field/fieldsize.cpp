#include "sim/fieldsize.h"

#include "sim/numbers.h"

unsigned cellSizeFor(int surfaceHeight, int cellsPerRow)
{
    return static_cast<unsigned>(numbers::roundHalfEven(numbers::divide(surfaceHeight, cellsPerRow)));
}
