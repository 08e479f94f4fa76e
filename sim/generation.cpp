#include "sim/generation.h"

#include "sim/fieldsize.h"
#include "sim/randomsource.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

std::optional<EnvironmentEvent> drawEnvironmentEvent(RandomSource &random, int cellsPerRow)
{
    if (random.below(1000) != 0)
        return std::nullopt;
    const int row = static_cast<int>(random.below(cellsPerRow)) + 1;
    const int column = static_cast<int>(random.below(cellsPerRow)) + 1;
    const std::uint32_t kind = random.below(6);
    const EnvironmentEventKind eventKind = kind <= 2 ? EnvironmentEventKind::OilFind
                                           : kind <= 4 ? EnvironmentEventKind::Tornado
                                                       : EnvironmentEventKind::Meltdown;
    return EnvironmentEvent{eventKind, row, column};
}

void applyEnvironmentEvent(TCellGrid &cells, const EnvironmentEvent &event)
{
    int radius = 0;
    TCellState state = csOil;
    switch (event.kind) {
    case EnvironmentEventKind::OilFind:
        break;
    case EnvironmentEventKind::Tornado:
        radius = 1;
        state = csTornado;
        break;
    case EnvironmentEventKind::Meltdown:
        radius = 2;
        state = csMeltdown;
        break;
    }
    for (int r = event.row - radius; r <= event.row + radius; ++r) {
        for (int c = event.column - radius; c <= event.column + radius; ++c)
            cells.at(r, c) = state;
    }
}

QString environmentEventMessage(EnvironmentEventKind kind)
{
    switch (kind) {
    case EnvironmentEventKind::OilFind:
        return QStringLiteral("Es ist ein Ölverkommen entdeckt worden! Das umgebende Gebiet wurde "
                              "von der \"Shell Group\" gekauft");
    case EnvironmentEventKind::Tornado:
        return QStringLiteral("Ein Tornado hat weite Landstriche verwüstet!");
    case EnvironmentEventKind::Meltdown:
        return QStringLiteral("Der GAU in einem Atomkraftwerk verursachte enorme Schäden!");
    }
    return {};
}

namespace {

// Sixteen neighbouring cells of one grid row, worked on at once. GCC and
// Clang map this to one SSE2 register, which every x86-64 has; elsewhere
// they split it into what the machine offers. Comparisons give 0xFF in the
// lanes where they hold and 0 elsewhere.
using Lanes = std::uint8_t __attribute__((vector_size(16)));
constexpr int LaneCount = sizeof(Lanes);

Lanes load(const std::uint8_t *from)
{
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

void store(std::uint8_t *to, Lanes lanes)
{
    std::memcpy(to, &lanes, sizeof lanes);
}

// 0xFF where the cell is alive: minus one, so that sums of these masks are
// the negated numbers of live cells.
Lanes aliveMask(Lanes cells)
{
    return std::bit_cast<Lanes>(cells == std::uint8_t{csAlive});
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

// One row of a block: where its cells are alive, and the negated number of
// live cells in the horizontal triple around each.
struct BlockRow
{
    Lanes alive;
    Lanes triple;
};

// Counts for the sixteen columns from `offset` on, down all field rows; per
// lane, the number of live cells among them. Three rows are in flight at a
// time. Where the field is narrower than a block, only the lanes in
// `inField` are written.
template <bool NarrowField>
Lanes countBlock(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, int offset, Lanes inField)
{
    auto blockRow = [&](int row) {
        const std::uint8_t *cellsRow = gridRow(cells, row) + offset;
        const Lanes alive = aliveMask(load(cellsRow));
        return BlockRow{alive, aliveMask(load(cellsRow - 1)) + alive + aliveMask(load(cellsRow + 1))};
    };

    BlockRow above = blockRow(0);
    BlockRow here = blockRow(1);
    Lanes population{};
    for (int row = 1; row <= cellsPerRow; ++row) {
        const BlockRow below = blockRow(row + 1);
        // The nine cells' live count less the cell itself, back to positive.
        const Lanes live = here.alive - above.triple - here.triple - below.triple;
        std::uint8_t *countsRow = gridRow(counts, row) + offset;
        if constexpr (NarrowField)
            store(countsRow, (live & inField) | (load(countsRow) & ~inField));
        else
            store(countsRow, live);
        population -= here.alive;
        above = here;
        here = below;
    }
    // At most 100 rows: no lane has wrapped.
    return population;
}

template <bool EnvironmentOn>
Lanes nextStates(Lanes cells, Lanes counts)
{
    // Alive next: three neighbours, or two and alive now. A count ORed with
    // 1 for a live cell is 3 in exactly these cases.
    const Lanes alive = aliveMask(cells);
    const Lanes live = std::bit_cast<Lanes>((counts | (alive & 1)) == 3) & 1;
    if constexpr (!EnvironmentOn) {
        return live;
    } else {
        // Obstacles (states above alive) keep their state, which is larger
        // than `live`; empty and live cells have 0 there and take `live`.
        const Lanes obstacle = cells & ~alive;
        return obstacle > live ? obstacle : live;
    }
}

template <bool EnvironmentOn>
void applyRulesTo(TCellGrid &cells, const TCellGrid &counts)
{
    // Columns 1..100 as six blocks of sixteen from the left and a seventh
    // that ends at column 100, overlapping the sixth. The seventh is worked
    // out from the old states and stored last.
    constexpr int first = columnOffset(1);
    constexpr int last = columnOffset(MaxCellsPerRow) + 1 - LaneCount;
    for (int row = 1; row <= MaxCellsPerRow; ++row) {
        std::uint8_t *cellsRow = gridRow(cells, row);
        const std::uint8_t *countsRow = gridRow(counts, row);
        const Lanes lastBlock = nextStates<EnvironmentOn>(load(cellsRow + last), load(countsRow + last));
        for (int offset = first; offset < last; offset += LaneCount)
            store(cellsRow + offset, nextStates<EnvironmentOn>(load(cellsRow + offset), load(countsRow + offset)));
        store(cellsRow + last, lastBlock);
    }
}

} // namespace

int countNeighbours(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow)
{
    assert(cellsPerRow >= 0 && cellsPerRow <= MaxCellsPerRow);
    // The field columns are covered by blocks of sixteen from the left; the
    // last block is moved left to end at column n, overlapping the one
    // before, unless the field is narrower than one block.
    const int first = columnOffset(1);
    const int end = columnOffset(cellsPerRow) + 1;
    int population = 0;
    for (int covered = first; covered < end;) {
        const int offset = std::max(first, std::min(covered, end - LaneCount));
        Lanes inField;
        for (int lane = 0; lane < LaneCount; ++lane)
            inField[lane] = offset + lane < end ? 0xFF : 0;
        const Lanes living = offset + LaneCount <= end
                                 ? countBlock<false>(cells, counts, cellsPerRow, offset, inField)
                                 : countBlock<true>(cells, counts, cellsPerRow, offset, inField);
        // Lanes an earlier block counted already are left out.
        for (int lane = std::max(0, covered - offset); lane < LaneCount && offset + lane < end; ++lane)
            population += living[lane];
        covered = offset + LaneCount;
    }
    return population;
}

void applyRules(TCellGrid &cells, const TCellGrid &counts, bool environmentOn)
{
    if (environmentOn)
        applyRulesTo<true>(cells, counts);
    else
        applyRulesTo<false>(cells, counts);
}

void clearBorderRing(TCellGrid &cells, int m)
{
    for (int i = 1; i <= m + 1; ++i) {
        cells.at(i, m + 1) = csEmpty;
        cells.at(m + 1, i) = csEmpty;
        cells.at(i, 0) = csEmpty;
        cells.at(0, i) = csEmpty;
    }
}

GenerationResult computeGeneration(TCellGrid &cells, TCellGrid &counts, int cellsPerRow,
                                   bool environmentOn, RandomSource &random)
{
    GenerationResult result;
    if (environmentOn) {
        result.event = drawEnvironmentEvent(random, cellsPerRow);
        if (result.event)
            applyEnvironmentEvent(cells, *result.event);
    }
    result.population = countNeighbours(cells, counts, cellsPerRow);
    applyRules(cells, counts, environmentOn);
    return result;
}
