#pragma once

#include "sim/cellgrid.h"
#include "sim/generationkernels.h"

#include <cstddef>
#include <cstdint>

// The live cells of the field 1..n, one bit per cell: a field row is two
// 64-bit words, columns 1..64 in the first (column c at bit c - 1) and
// columns 65..100 in the second; bits beyond column n are 0. A field of n
// rows takes 2 n words, row 1 first. Two fields of one size have the same
// live cells exactly when their words are the same.
constexpr int LiveCellWordsPerRow = 2;

struct LiveCellTally
{
    int live = 0;              // live cells of the field
    bool hasObstacles = false; // a field cell holds a state above csAlive; only looked for on request
    // The same for the same words with the same kernel, and rarely the same
    // for others.
    std::uint64_t fingerprint = 0;
};

// Writes the 2 n words of the field 1..n to `words`. Looking for obstacles
// costs a little, so a caller that knows they are as before can leave it out.
LiveCellTally packLiveCells(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words, bool lookForObstacles);

// packLiveCells with the given kernel, which must be among
// supportedKernels(); every kernel gives the same words and tally.
LiveCellTally packLiveCellsWith(VectorKernel kernel, const TCellGrid &cells, int cellsPerRow, std::uint64_t *words,
                                bool lookForObstacles);
