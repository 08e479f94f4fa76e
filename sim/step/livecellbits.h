#pragma once

#include "sim/field/cellgrid.h"
#include "sim/step/generationkernels.h"

#include <cstdint>
#include <vector>

// The live cells of the field 1..n, one bit per cell: a field row is two
// 64-bit words, columns 1..64 in the first (column c at bit c - 1) and
// columns 65..128 in the second. A field of n rows takes 2 n words, row 1
// first, with the bits beyond column n cleared. Two fields of one size have
// the same live cells exactly when their words are the same.
constexpr int LiveCellWordsPerRow = 2;
// Rows 1..100 in this layout, as applyRules() writes them.
constexpr int LiveCellRowsWords = 100 * LiveCellWordsPerRow;

// The bits of columns 1..n in the two words of a row.
struct RowMasks
{
    std::uint64_t low;
    std::uint64_t high;

    explicit RowMasks(int cellsPerRow)
        : low(cellsPerRow >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cellsPerRow) - 1)
        , high(cellsPerRow <= 64 ? 0 : (std::uint64_t{1} << (cellsPerRow - 64)) - 1)
    {
    }
};

// Reads the field 1..n of `cells` into 2 n words. Returns whether a field
// cell holds a state above csAlive, when asked to look: that costs a
// little, so a caller that knows the obstacles can leave it out.
bool packLiveCells(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words, bool lookForObstacles);

// packLiveCells with the given kernel, which must be among
// supportedKernels(); every kernel gives the same words.
bool packLiveCellsWith(VectorKernel kernel, const TCellGrid &cells, int cellsPerRow, std::uint64_t *words,
                       bool lookForObstacles);

// The ways of going through the words this processor offers, the fastest
// last: one word at a time, or eight (AVX-512 with 64-bit multiplications
// and bit counts).
enum class TallyKernel { Scalar, Avx512 };
const std::vector<TallyKernel> &supportedTallyKernels();

struct LiveCellCopy
{
    int live = 0;
    bool sameAsCandidate = false;
};

// Takes rows 1..n of `rows` (in the layout above; bits beyond column n may
// be set), writes them with those bits cleared to `words`, which may be
// `rows` itself, counts the live cells and tells whether the words are the
// same as the 2 n words of `candidate` (nullptr for none).
LiveCellCopy copyLiveCells(const std::uint64_t *rows, int cellsPerRow, std::uint64_t *words,
                           const std::uint64_t *candidate);
LiveCellCopy copyLiveCellsWith(TallyKernel kernel, const std::uint64_t *rows, int cellsPerRow, std::uint64_t *words,
                               const std::uint64_t *candidate);

// A 64-bit fingerprint of the 2 n words of a field: the same for the same
// words, and rarely the same for others, within one run of the program.
std::uint64_t fingerprintOfLiveCells(const std::uint64_t *words, int cellsPerRow);
std::uint64_t fingerprintOfLiveCellsWith(TallyKernel kernel, const std::uint64_t *words, int cellsPerRow);
