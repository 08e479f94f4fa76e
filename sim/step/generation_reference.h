#pragma once

#include "sim/field/cellgrid.h"
#include "sim/step/rule.h"

// The counting and update passes written cell by cell, exactly as the rules
// read. They are the yardstick for the block-wise forms in generation.h,
// which must give the same bytes in both grids for every input.
namespace reference {

// Same contract as ::countNeighbours.
int countNeighbours(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus);

// Same contract as ::applyRules.
int applyRules(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const LifeRule &rule, bool environmentOn);

} // namespace reference
