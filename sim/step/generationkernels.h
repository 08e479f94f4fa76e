#pragma once

#include "sim/field/cellgrid.h"
#include "sim/step/rule.h"

#include <vector>

// The counting and rules passes of generation.h, built once for each width
// of vector that x86-64 processors offer. Every kernel gives the same bytes
// in both grids for every input; they differ only in speed. The plain
// kernel needs nothing beyond SSE2, which every x86-64 has (and compiles to
// what other processors offer); the others are chosen at run time, only on
// processors that have their instructions, so the program runs everywhere
// without machine-specific compiler flags.
enum class VectorKernel {
    Plain,  // 16 cells at a time, rules by comparing the count with each digit
    Ssse3,  // 16 cells at a time, rules by table look-up (PSHUFB)
    Avx2,   // 32 cells at a time, rules by table look-up
    Avx512, // 64 cells at a time, rules by table look-up (AVX-512BW)
};

// The kernels this processor can run, Plain first and the fastest last.
const std::vector<VectorKernel> &supportedKernels();

// The last of supportedKernels(): the one countNeighbours and applyRules use.
VectorKernel fastestKernel();

// "plain", "ssse3", "avx2" or "avx512", for test and benchmark names.
const char *kernelName(VectorKernel kernel);

// ::countNeighbours and ::applyRules with the given kernel, which must be
// among supportedKernels().
int countNeighboursWith(VectorKernel kernel, const TCellGrid &cells, TCellGrid &counts, int cellsPerRow,
                        bool torus);
int applyRulesWith(VectorKernel kernel, TCellGrid &cells, const TCellGrid &counts, int cellsPerRow,
                   const LifeRule &rule, bool environmentOn, std::uint64_t *aliveRows = nullptr);
