#include "sim/step/generationkernels.h"

#include "sim/field/fieldsize.h"
#include "sim/step/livecellbits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>

// The helpers below take and return vectors wider than the baseline
// registers. They are always inlined into the kernel entry points, which are
// compiled for the instructions the vectors need, so the calling convention
// GCC warns about is never used.
#pragma GCC diagnostic ignored "-Wpsabi"

#define KERNEL_INLINE [[gnu::always_inline]] inline
#define KERNEL_LAMBDA __attribute__((always_inline))

namespace {

// Neighbouring cells of one grid row, worked on at once. GCC and Clang map
// each to registers of the width, or split it into what the machine offers.
// Comparisons give 0xFF in the lanes where they hold and 0 elsewhere.
using Lanes16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes32 = std::uint8_t __attribute__((vector_size(32)));
using Lanes64 = std::uint8_t __attribute__((vector_size(64)));

template <typename Lanes>
constexpr int laneCount = sizeof(Lanes);

template <typename Lanes>
KERNEL_INLINE Lanes load(const std::uint8_t *from)
{
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

template <typename Lanes>
KERNEL_INLINE void store(std::uint8_t *to, Lanes lanes)
{
    std::memcpy(to, &lanes, sizeof lanes);
}

// 0, 1, 2, ... in the lanes, for masks that depend on a lane's column.
template <typename Lanes>
KERNEL_INLINE Lanes laneNumbers()
{
    static constexpr std::array<std::uint8_t, 64> numbers = [] {
        std::array<std::uint8_t, 64> values{};
        for (std::size_t lane = 0; lane < values.size(); ++lane)
            values[lane] = static_cast<std::uint8_t>(lane);
        return values;
    }();
    return load<Lanes>(numbers.data());
}

// A comparison's result (signed lanes) as Lanes, bit for bit. A vector
// cast, since a library function such as std::bit_cast is not inlined into
// the kernels in unoptimised builds and would receive wide vectors by the
// baseline calling convention.
template <typename Lanes, typename Mask>
KERNEL_INLINE Lanes asLanes(Mask mask)
{
    static_assert(sizeof(Mask) == sizeof(Lanes));
    return (Lanes)mask;
}

// 0xFF where the cell is alive: minus one, so that sums of these masks are
// the negated numbers of live cells.
template <typename Lanes>
KERNEL_INLINE Lanes aliveMask(Lanes cells)
{
    return asLanes<Lanes>(cells == std::uint8_t{csAlive});
}

// Every lane holding `value`: lane 0 copied to all (a single broadcast,
// where GCC builds `Lanes{} + value` lane by lane).
template <typename Lanes>
KERNEL_INLINE Lanes splat(std::uint8_t value)
{
    return __builtin_shuffle(Lanes{value}, Lanes{});
}

template <typename Lanes>
KERNEL_INLINE Lanes select(Lanes mask, Lanes whereSet, Lanes elsewhere)
{
    return (whereSet & mask) | (elsewhere & ~mask);
}

// Offset of column j within a grid row.
constexpr int columnOffset(int column)
{
    return column - TCellGrid::First;
}

const std::uint8_t *gridRow(const TCellGrid &grid, int row)
{
    return grid.cell[row - TCellGrid::First];
}

std::uint8_t *gridRow(TCellGrid &grid, int row)
{
    return grid.cell[row - TCellGrid::First];
}

// ---- Counting ----

// The lanes of a block at the field's edges: column 1, whose left neighbour
// is column n on the torus and an empty cell on a bounded field, and column
// n, whose right neighbour is column 1 or an empty cell. A block away from
// an edge has neither.
template <typename Lanes>
struct Seams
{
    Lanes left{};
    Lanes right{};
    bool hasLeft = false;
    bool hasRight = false;
};

// One row of a block: where its cells are alive, and the negated number of
// live cells in the horizontal triple around each.
template <typename Lanes>
struct BlockRow
{
    Lanes alive;
    Lanes triple;
};

template <typename Lanes, bool Torus>
KERNEL_INLINE BlockRow<Lanes> blockRow(const TCellGrid &cells, int row, int cellsPerRow, int offset,
                                      const Seams<Lanes> &seams)
{
    const std::uint8_t *cellsRow = gridRow(cells, row);
    Lanes left = load<Lanes>(cellsRow + offset - 1);
    Lanes right = load<Lanes>(cellsRow + offset + 1);
    // Left of column 1 and right of column n: the opposite column on the
    // torus; on a bounded field an empty cell, whatever the ring holds.
    if (seams.hasLeft)
        left = select(seams.left, Torus ? splat<Lanes>(cellsRow[columnOffset(cellsPerRow)]) : Lanes{}, left);
    if (seams.hasRight)
        right = select(seams.right, Torus ? splat<Lanes>(cellsRow[columnOffset(1)]) : Lanes{}, right);
    const Lanes alive = aliveMask(load<Lanes>(cellsRow + offset));
    return {alive, aliveMask(left) + alive + aliveMask(right)};
}

// Counts for the columns of one block from `offset` on, down all field
// rows; returns per lane the number of live cells among them. Three rows
// are in flight at a time. On the torus the row above row 1 is row n and
// the row below row n is row 1; on a bounded field both are empty rows.
// Where the field is narrower than a block, only the lanes in `inField`
// are written.
template <typename Lanes, bool NarrowField, bool Torus>
KERNEL_INLINE Lanes countBlock(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, int offset, Lanes inField,
                               const Seams<Lanes> &seams)
{
    auto rowAt = [&](int row) KERNEL_LAMBDA { return blockRow<Lanes, Torus>(cells, row, cellsPerRow, offset, seams); };
    const BlockRow<Lanes> emptyRow{};
    BlockRow<Lanes> above = Torus ? rowAt(cellsPerRow) : emptyRow;
    BlockRow<Lanes> here = rowAt(1);
    const BlockRow<Lanes> top = here;
    Lanes population{};
    for (int row = 1; row <= cellsPerRow; ++row) {
        const BlockRow<Lanes> below = row < cellsPerRow ? rowAt(row + 1) : Torus ? top : emptyRow;
        // The nine cells' live count less the cell itself, back to positive.
        const Lanes live = here.alive - above.triple - here.triple - below.triple;
        std::uint8_t *countsRow = gridRow(counts, row) + offset;
        if constexpr (NarrowField)
            store(countsRow, select(inField, live, load<Lanes>(countsRow)));
        else
            store(countsRow, live);
        population -= here.alive;
        above = here;
        here = below;
    }
    // At most 100 rows: no lane has wrapped.
    return population;
}

template <typename Lanes, bool Torus>
KERNEL_INLINE Lanes countBlockOf(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, int offset, int end,
                                 Lanes inField, const Seams<Lanes> &seams)
{
    if (offset + laneCount<Lanes> <= end)
        return countBlock<Lanes, false, Torus>(cells, counts, cellsPerRow, offset, inField, seams);
    return countBlock<Lanes, true, Torus>(cells, counts, cellsPerRow, offset, inField, seams);
}

// The sum of all lanes, each at most 100 (one per field row): the bytes
// of each 64-bit word are added in pairs, which cannot carry into the next
// pair, then the pairs of all words.
template <typename Lanes>
KERNEL_INLINE int laneSum(Lanes lanes)
{
    constexpr std::uint64_t evenBytes = 0x00FF00FF00FF00FF;
    std::array<std::uint64_t, sizeof(Lanes) / 8> words;
    std::memcpy(words.data(), &lanes, sizeof lanes);
    std::uint64_t pairs = 0;
    for (const std::uint64_t word : words)
        pairs += (word & evenBytes) + ((word >> 8) & evenBytes);
    int sum = 0;
    for (int shift = 0; shift < 64; shift += 16)
        sum += static_cast<int>((pairs >> shift) & 0xFFFF);
    return sum;
}

// A block's lane number of a column's offset, in every lane. Offsets lie
// within one grid row, so the number fits a byte; a column left of the block
// gives a number beyond every lane.
template <typename Lanes>
KERNEL_INLINE Lanes laneOf(int column, int blockOffset)
{
    return splat<Lanes>(static_cast<std::uint8_t>(column - blockOffset));
}

template <typename Lanes>
KERNEL_INLINE int countPass(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus)
{
    assert(cellsPerRow >= 0 && cellsPerRow <= MaxCellsPerRow);
    constexpr int width = laneCount<Lanes>;
    const Lanes lanes = laneNumbers<Lanes>();
    // The field columns are covered by blocks from the left; the last block
    // is moved left to end at column n, overlapping the one before, unless
    // the field is narrower than one block.
    const int first = columnOffset(1);
    const int end = columnOffset(cellsPerRow) + 1;
    int population = 0;
    for (int covered = first; covered < end;) {
        const int offset = std::max(first, std::min(covered, end - width));
        const Lanes inField = asLanes<Lanes>(lanes < laneOf<Lanes>(end, offset));
        Seams<Lanes> seams;
        seams.left = asLanes<Lanes>(lanes == laneOf<Lanes>(first, offset));
        seams.right = asLanes<Lanes>(lanes == laneOf<Lanes>(end - 1, offset));
        seams.hasLeft = offset == first;
        seams.hasRight = offset + width >= end;
        const Lanes living = torus ? countBlockOf<Lanes, true>(cells, counts, cellsPerRow, offset, end, inField, seams)
                                   : countBlockOf<Lanes, false>(cells, counts, cellsPerRow, offset, end, inField, seams);
        // Lanes an earlier block counted already are left out.
        const Lanes uncounted = asLanes<Lanes>(lanes >= laneOf<Lanes>(covered, offset)) & inField;
        population += laneSum(living & uncounted);
        covered = offset + width;
    }
    return population;
}

// ---- Rules ----

// Per lane 1 where a dead cell is born (or a live one survives) with the
// lane's count, 0 elsewhere: byte k of each sixteen is the rule for k live
// neighbours, so that a byte shuffle looks the counts up.
template <typename Lanes>
struct RuleTables
{
    Lanes birth;
    Lanes survival;

    KERNEL_INLINE explicit RuleTables(const LifeRule &rule)
    {
        std::array<std::uint8_t, sizeof(Lanes)> born{};
        std::array<std::uint8_t, sizeof(Lanes)> survives{};
        for (int count = 0; count <= 8; ++count) {
            for (std::size_t group = 0; group < sizeof(Lanes); group += 16) {
                born[group + count] = rule.bornWith(count);
                survives[group + count] = rule.survivesWith(count);
            }
        }
        birth = load<Lanes>(born.data());
        survival = load<Lanes>(survives.data());
    }
};

// Byte k of each sixteen of `table` for a lane holding k (0..15). The SSSE3
// and AVX instructions, written out since the compiler builtins may only be
// used in functions compiled for them, and these helpers are compiled plain
// and inlined into such functions.
template <typename Lanes>
KERNEL_INLINE Lanes lookUp(Lanes table, Lanes indices)
{
    if constexpr (sizeof(Lanes) == 16) {
        // A register operand: the SSE form would fault on an unaligned
        // memory operand.
        asm("pshufb %1, %0" : "+x"(table) : "x"(indices));
        return table;
    } else {
        Lanes looked;
        asm("vpshufb %2, %1, %0" : "=v"(looked) : "v"(table), "v"(indices));
        return looked;
    }
}

template <typename Lanes>
struct TableRule
{
    RuleTables<Lanes> tables;

    KERNEL_INLINE explicit TableRule(const LifeRule &rule) : tables(rule) {}

    KERNEL_INLINE Lanes next(Lanes alive, Lanes counts) const
    {
        return select(alive, lookUp(tables.survival, counts), lookUp(tables.birth, counts));
    }
};

// For processors without a byte shuffle: one comparison for each neighbour
// number that occurs in the rule.
template <typename Lanes>
struct ComparingRule
{
    LifeRule rule;

    KERNEL_INLINE Lanes next(Lanes alive, Lanes counts) const
    {
        Lanes born{};
        Lanes survives{};
        for (int count = 0; count <= 8; ++count) {
            if (!rule.bornWith(count) && !rule.survivesWith(count))
                continue;
            const Lanes hit = asLanes<Lanes>(counts == splat<Lanes>(static_cast<std::uint8_t>(count)));
            if (rule.bornWith(count))
                born |= hit;
            if (rule.survivesWith(count))
                survives |= hit;
        }
        return select(alive, survives, born) & 1;
    }
};

// The next states of a block: empty and live cells (and, while the
// environment is off, obstacles as dead cells) by the rule; while it is on,
// obstacles (states above alive) keep their state.
template <typename Lanes, bool EnvironmentOn, typename Rule>
KERNEL_INLINE Lanes nextStates(Lanes cells, Lanes counts, const Rule &rule)
{
    const Lanes alive = aliveMask(cells);
    const Lanes live = rule.next(alive, counts);
    if constexpr (!EnvironmentOn) {
        return live;
    } else {
        // An obstacle's state is larger than `live`; empty and live cells
        // have 0 there and take `live`.
        const Lanes obstacle = cells & ~alive;
        return obstacle > live ? obstacle : live;
    }
}

// Bit k set where lane k holds a live cell. The byte-mask moves are written
// out for the reason given at lookUp().
template <typename Lanes>
KERNEL_INLINE std::uint64_t aliveLaneBits(Lanes states)
{
#if defined(__x86_64__)
    if constexpr (sizeof(Lanes) == 64) {
        std::uint64_t bits;
        asm("vpcmpeqb %2, %1, %%k7\n\tkmovq %%k7, %0" : "=r"(bits) : "v"(states), "v"(splat<Lanes>(csAlive)) : "k7");
        return bits;
    } else {
        const Lanes alive = aliveMask(states);
        std::uint32_t bits;
        if constexpr (sizeof(Lanes) == 16)
            asm("pmovmskb %1, %0" : "=r"(bits) : "x"(alive));
        else
            asm("vpmovmskb %1, %0" : "=r"(bits) : "x"(alive));
        return bits;
    }
#else
    std::uint64_t bits = 0;
    for (int lane = 0; lane < laneCount<Lanes>; ++lane)
        bits |= std::uint64_t{states[lane] == csAlive} << lane;
    return bits;
#endif
}

// A block's bits, lane 0 at column `column`, into the two words of its row
// (columns 1..64 and 65..128).
KERNEL_INLINE void addRowBits(std::uint64_t &low, std::uint64_t &high, std::uint64_t bits, int column)
{
    const int shift = column - 1;
    if (shift >= 64) {
        high |= bits << (shift - 64);
    } else {
        low |= bits << shift;
        if (shift > 0)
            high |= bits >> (64 - shift);
    }
}

template <typename Lanes, bool EnvironmentOn, bool WithBits, typename Rule>
KERNEL_INLINE int rulesPassWith(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const Rule &rule,
                                std::uint64_t *aliveRows)
{
    // Columns 1..100 as blocks from the left and a last one that ends at
    // column 100, overlapping the one before. The last is worked out from
    // the old states and stored last. Lanes beyond column n keep their
    // states: only the field takes part in a generation.
    constexpr int width = laneCount<Lanes>;
    constexpr int first = columnOffset(1);
    constexpr int last = columnOffset(MaxCellsPerRow) + 1 - width;
    const Lanes lanes = laneNumbers<Lanes>();
    const int end = columnOffset(cellsPerRow) + 1;
    const RowMasks fieldBits(cellsPerRow);
    auto nextInField = [&](const std::uint8_t *cellsAt, const std::uint8_t *countsAt, int offset) KERNEL_LAMBDA {
        const Lanes old = load<Lanes>(cellsAt);
        if (offset >= end)
            return old;
        const Lanes next = nextStates<Lanes, EnvironmentOn>(old, load<Lanes>(countsAt), rule);
        if (offset + width <= end)
            return next;
        return select(asLanes<Lanes>(lanes < laneOf<Lanes>(end, offset)), next, old);
    };
    int population = 0;
    for (int row = 1; row <= cellsPerRow; ++row) {
        std::uint8_t *cellsRow = gridRow(cells, row);
        const std::uint8_t *countsRow = gridRow(counts, row);
        const Lanes lastBlock = nextInField(cellsRow + last, countsRow + last, last);
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        for (int offset = first; offset < last; offset += width) {
            const Lanes next = nextInField(cellsRow + offset, countsRow + offset, offset);
            store(cellsRow + offset, next);
            addRowBits(low, high, aliveLaneBits(next), offset - first + 1);
        }
        store(cellsRow + last, lastBlock);
        // Only the lanes of the last block beyond the blocks before.
        constexpr int covered = first + (last - first + width - 1) / width * width;
        addRowBits(low, high, aliveLaneBits(lastBlock) >> (covered - last), covered - first + 1);
        low &= fieldBits.low;
        high &= fieldBits.high;
        population += std::popcount(low) + std::popcount(high);
        if constexpr (WithBits) {
            aliveRows[2 * (row - 1)] = low;
            aliveRows[2 * (row - 1) + 1] = high;
        }
    }
    if constexpr (WithBits)
        std::fill(aliveRows + 2 * cellsPerRow, aliveRows + 2 * MaxCellsPerRow, std::uint64_t{0});
    return population;
}

template <typename Lanes, typename Rule>
KERNEL_INLINE int rulesPass(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const Rule &rule,
                            bool environmentOn, std::uint64_t *aliveRows)
{
    if (aliveRows) {
        if (environmentOn)
            return rulesPassWith<Lanes, true, true>(cells, counts, cellsPerRow, rule, aliveRows);
        return rulesPassWith<Lanes, false, true>(cells, counts, cellsPerRow, rule, aliveRows);
    }
    if (environmentOn)
        return rulesPassWith<Lanes, true, false>(cells, counts, cellsPerRow, rule, aliveRows);
    return rulesPassWith<Lanes, false, false>(cells, counts, cellsPerRow, rule, aliveRows);
}

// ---- Entry points, one per instruction set ----

int countPlain(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus)
{
    return countPass<Lanes16>(cells, counts, cellsPerRow, torus);
}

int rulesPlain(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const LifeRule &rule,
    bool environmentOn, std::uint64_t *aliveRows)
{
    return rulesPass<Lanes16>(cells, counts, cellsPerRow, ComparingRule<Lanes16>{rule}, environmentOn, aliveRows);
}

#if defined(__x86_64__)

[[gnu::target("ssse3")]] int rulesSsse3(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const LifeRule &rule,
    bool environmentOn, std::uint64_t *aliveRows)
{
    return rulesPass<Lanes16>(cells, counts, cellsPerRow, TableRule<Lanes16>(rule), environmentOn, aliveRows);
}

[[gnu::target("avx2")]] int countAvx2(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus)
{
    return countPass<Lanes32>(cells, counts, cellsPerRow, torus);
}

[[gnu::target("avx2")]] int rulesAvx2(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const LifeRule &rule,
    bool environmentOn, std::uint64_t *aliveRows)
{
    return rulesPass<Lanes32>(cells, counts, cellsPerRow, TableRule<Lanes32>(rule), environmentOn, aliveRows);
}

[[gnu::target("avx512bw")]] int countAvx512(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus)
{
    return countPass<Lanes64>(cells, counts, cellsPerRow, torus);
}

[[gnu::target("avx512bw")]] int rulesAvx512(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const LifeRule &rule,
    bool environmentOn, std::uint64_t *aliveRows)
{
    return rulesPass<Lanes64>(cells, counts, cellsPerRow, TableRule<Lanes64>(rule), environmentOn, aliveRows);
}
#endif

std::vector<VectorKernel> kernelsOfThisProcessor()
{
    std::vector<VectorKernel> kernels{VectorKernel::Plain};
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("ssse3"))
        kernels.push_back(VectorKernel::Ssse3);
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back(VectorKernel::Avx2);
    if (__builtin_cpu_supports("avx512bw"))
        kernels.push_back(VectorKernel::Avx512);
#endif
    return kernels;
}

} // namespace

const std::vector<VectorKernel> &supportedKernels()
{
    static const std::vector<VectorKernel> kernels = kernelsOfThisProcessor();
    return kernels;
}

VectorKernel fastestKernel()
{
    static const VectorKernel fastest = supportedKernels().back();
    return fastest;
}

const char *kernelName(VectorKernel kernel)
{
    switch (kernel) {
    case VectorKernel::Plain:
        return "plain";
    case VectorKernel::Ssse3:
        return "ssse3";
    case VectorKernel::Avx2:
        return "avx2";
    case VectorKernel::Avx512:
        return "avx512";
    }
    return "";
}

int countNeighboursWith(VectorKernel kernel, const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus)
{
#if defined(__x86_64__)
    switch (kernel) {
    case VectorKernel::Plain:
    case VectorKernel::Ssse3: // counting needs no shuffle
        break;
    case VectorKernel::Avx2:
        return countAvx2(cells, counts, cellsPerRow, torus);
    case VectorKernel::Avx512:
        return countAvx512(cells, counts, cellsPerRow, torus);
    }
#else
    (void)kernel;
#endif
    return countPlain(cells, counts, cellsPerRow, torus);
}

int applyRulesWith(VectorKernel kernel, TCellGrid &cells, const TCellGrid &counts, int cellsPerRow,
                   const LifeRule &rule, bool environmentOn, std::uint64_t *aliveRows)
{
#if defined(__x86_64__)
    switch (kernel) {
    case VectorKernel::Plain:
        break;
    case VectorKernel::Ssse3:
        return rulesSsse3(cells, counts, cellsPerRow, rule, environmentOn, aliveRows);
    case VectorKernel::Avx2:
        return rulesAvx2(cells, counts, cellsPerRow, rule, environmentOn, aliveRows);
    case VectorKernel::Avx512:
        return rulesAvx512(cells, counts, cellsPerRow, rule, environmentOn, aliveRows);
    }
#else
    (void)kernel;
#endif
    return rulesPlain(cells, counts, cellsPerRow, rule, environmentOn, aliveRows);
}
