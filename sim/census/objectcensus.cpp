#include "sim/census/objectcensus.h"

#include "sim/step/generation.h"
#include "sim/step/livecellbits.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>

namespace {

struct Offset
{
    int row;
    int column;
};

// A shape as a key: cells moved so that the topmost row and the leftmost
// column are 0, then bit row * 8 + column set for each. Only shapes within
// 8 x 8 cells have a key.
constexpr std::uint64_t NoKey = 0;

std::uint64_t shapeKey(const std::vector<Offset> &cells)
{
    if (cells.empty())
        return NoKey;
    int top = cells.front().row, left = cells.front().column, bottom = top, right = left;
    for (const Offset &cell : cells) {
        top = std::min(top, cell.row);
        bottom = std::max(bottom, cell.row);
        left = std::min(left, cell.column);
        right = std::max(right, cell.column);
    }
    if (bottom - top >= 8 || right - left >= 8)
        return NoKey;
    std::uint64_t key = 0;
    for (const Offset &cell : cells)
        key |= std::uint64_t(1) << ((cell.row - top) * 8 + (cell.column - left));
    return key;
}

struct KnownObject
{
    CensusKind kind;
    int period; // generations until the object stands as before (a glider: moved)
    const char *rows[4];
};

// Each object in one orientation and phase; the others are derived from it.
constexpr KnownObject KnownObjects[] = {
    {CensusKind::Block, 1, {"OO", "OO"}},
    {CensusKind::Beehive, 1, {".OO.", "O..O", ".OO."}},
    {CensusKind::Loaf, 1, {".OO.", "O..O", ".O.O", "..O."}},
    {CensusKind::Boat, 1, {"OO.", "O.O", ".O."}},
    {CensusKind::Ship, 1, {"OO.", "O.O", ".OO"}},
    {CensusKind::Tub, 1, {".O.", "O.O", ".O."}},
    {CensusKind::Pond, 1, {".OO.", "O..O", "O..O", ".OO."}},
    {CensusKind::LongBoat, 1, {"OO..", "O.O.", ".O.O", "..O."}},
    {CensusKind::Barge, 1, {".O..", "O.O.", ".O.O", "..O."}},
    {CensusKind::Blinker, 2, {"OOO"}},
    {CensusKind::Toad, 2, {".OOO", "OOO."}},
    {CensusKind::Beacon, 2, {"OO..", "OO..", "..OO", "..OO"}},
    {CensusKind::Glider, 4, {".O.", "..O", "OOO"}},
};

struct ShapeEntry
{
    std::uint64_t key;
    CensusKind kind;
    int period;
};

// The phases of an object under Conway's rules, as it runs alone in the
// middle of a bounded field.
std::vector<std::vector<Offset>> phasesOf(const KnownObject &object)
{
    constexpr int n = 16;
    auto cells = std::make_unique<TCellGrid>();
    auto counts = std::make_unique<TCellGrid>();
    std::memset(cells.get(), 0, sizeof(TCellGrid));
    std::memset(counts.get(), 0, sizeof(TCellGrid));
    for (int r = 0; r < 4 && object.rows[r]; ++r) {
        for (int c = 0; object.rows[r][c]; ++c) {
            if (object.rows[r][c] == 'O')
                cells->at(6 + r, 6 + c) = csAlive;
        }
    }
    std::vector<std::vector<Offset>> phases;
    for (int phase = 0; phase < object.period; ++phase) {
        std::vector<Offset> shape;
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                if (cells->at(r, c) == csAlive)
                    shape.push_back({r, c});
            }
        }
        phases.push_back(std::move(shape));
        countNeighbours(*cells, *counts, n, false);
        applyRules(*cells, *counts, n, LifeRule::conway(), false);
        clearBorderRing(*cells, n);
    }
    return phases;
}

// Every phase of every known object in all eight orientations, by key.
const std::vector<ShapeEntry> &knownShapes()
{
    static const std::vector<ShapeEntry> shapes = [] {
        std::vector<ShapeEntry> entries;
        for (const KnownObject &object : KnownObjects) {
            for (const std::vector<Offset> &phase : phasesOf(object)) {
                for (int orientation = 0; orientation < 8; ++orientation) {
                    std::vector<Offset> turned;
                    for (const Offset &cell : phase) {
                        int row = cell.row, column = cell.column;
                        if (orientation & 4)
                            column = -column;
                        for (int quarter = 0; quarter < (orientation & 3); ++quarter)
                            std::tie(row, column) = std::pair(column, -row);
                        turned.push_back({row, column});
                    }
                    entries.push_back({shapeKey(turned), object.kind, object.period});
                }
            }
        }
        std::sort(entries.begin(), entries.end(),
                  [](const ShapeEntry &a, const ShapeEntry &b) { return a.key < b.key; });
        entries.erase(std::unique(entries.begin(), entries.end(),
                                  [](const ShapeEntry &a, const ShapeEntry &b) { return a.key == b.key; }),
                      entries.end());
        return entries;
    }();
    return shapes;
}

const ShapeEntry *findShape(std::uint64_t key)
{
    if (key == NoKey)
        return nullptr;
    const std::vector<ShapeEntry> &shapes = knownShapes();
    const auto it = std::lower_bound(shapes.begin(), shapes.end(), key,
                                     [](const ShapeEntry &entry, std::uint64_t k) { return entry.key < k; });
    return it != shapes.end() && it->key == key ? &*it : nullptr;
}

// Union-find over the live cells of all generations of a period.
class Groups
{
public:
    int add()
    {
        m_parent.push_back(int(m_parent.size()));
        return m_parent.back();
    }
    int root(int node)
    {
        while (m_parent[node] != node) {
            m_parent[node] = m_parent[m_parent[node]];
            node = m_parent[node];
        }
        return node;
    }
    void join(int a, int b)
    {
        a = root(a);
        b = root(b);
        if (a != b)
            m_parent[std::max(a, b)] = std::min(a, b);
    }
    int size() const { return int(m_parent.size()); }

private:
    std::vector<int> m_parent;
};

// The field's cells as indices (row - 1) * n + column - 1, with the moves
// to a neighbour that the field's edges allow.
class FieldGeometry
{
public:
    FieldGeometry(int cellsPerRow, bool torus)
        : m_n(cellsPerRow)
        , m_torus(torus)
    {
        for (int i = -Reach; i < m_n + Reach; ++i)
            m_line.push_back(torus ? ((i % m_n) + m_n) % m_n : i >= 0 && i < m_n ? i : -1);
    }

    // The row or column `index` + d, d in -Reach..Reach: wrapped on the
    // torus, -1 beyond a bounded edge.
    static constexpr int Reach = 2;
    int line(int index, int d) const { return m_line[std::size_t(index + d + Reach)]; }

    // The cell `offset` away from `index`, or -1 beyond a bounded edge.
    int moved(int index, int dRow, int dColumn) const
    {
        int row = index / m_n + dRow;
        int column = index % m_n + dColumn;
        if (m_torus) {
            row = ((row % m_n) + m_n) % m_n;
            column = ((column % m_n) + m_n) % m_n;
        } else if (row < 0 || row >= m_n || column < 0 || column >= m_n) {
            return -1;
        }
        return row * m_n + column;
    }

    // The cells relative to the first one; on the torus each takes the
    // nearest copy of itself, so that an object across an edge keeps its shape.
    std::vector<Offset> shapeOf(const std::vector<int> &indices) const
    {
        std::vector<Offset> shape;
        const int firstRow = indices.front() / m_n, firstColumn = indices.front() % m_n;
        for (int index : indices) {
            int dRow = index / m_n - firstRow, dColumn = index % m_n - firstColumn;
            if (m_torus) {
                dRow = nearest(dRow);
                dColumn = nearest(dColumn);
            }
            shape.push_back({dRow, dColumn});
        }
        return shape;
    }

    int cellCount() const { return m_n * m_n; }

private:
    int nearest(int d) const
    {
        d = ((d % m_n) + m_n) % m_n;
        return d > m_n / 2 ? d - m_n : d;
    }

    int m_n;
    bool m_torus;
    std::vector<int> m_line;
};

// The live cells of a generation, ascending.
std::vector<int> liveCells(const TCellGrid &cells, int n)
{
    std::uint64_t words[LiveCellRowsWords];
    packLiveCells(cells, n, words, false);
    std::vector<int> live;
    for (int row = 0; row < n; ++row) {
        for (int word = 0; word < LiveCellWordsPerRow; ++word) {
            for (std::uint64_t bits = words[row * LiveCellWordsPerRow + word]; bits != 0; bits &= bits - 1)
                live.push_back(row * n + word * 64 + std::countr_zero(bits));
        }
    }
    return live;
}

// Whether the object of a group behaves like the known object it looks
// like: its cells `period` generations on are the same, a glider's moved by
// one cell diagonally.
bool behavesAs(const ShapeEntry &shape, const std::vector<std::vector<int>> &cellsByPhase,
               const FieldGeometry &geometry)
{
    const std::vector<int> &now = cellsByPhase.front();
    const std::vector<int> &later = cellsByPhase[std::size_t(shape.period) % cellsByPhase.size()];
    if (shape.kind != CensusKind::Glider)
        return later == now;
    for (const auto &[dRow, dColumn] : {std::pair(-1, -1), std::pair(-1, 1), std::pair(1, -1), std::pair(1, 1)}) {
        std::vector<int> moved;
        for (int index : now)
            moved.push_back(geometry.moved(index, dRow, dColumn));
        std::sort(moved.begin(), moved.end());
        if (moved == later)
            return true;
    }
    return false;
}

} // namespace

QString censusKindName(CensusKind kind)
{
    switch (kind) {
    case CensusKind::Block:
        return QStringLiteral("Block");
    case CensusKind::Beehive:
        return QStringLiteral("Bienenstock");
    case CensusKind::Loaf:
        return QStringLiteral("Laib");
    case CensusKind::Boat:
        return QStringLiteral("Boot");
    case CensusKind::Ship:
        return QStringLiteral("Schiff");
    case CensusKind::Tub:
        return QStringLiteral("Wanne");
    case CensusKind::Pond:
        return QStringLiteral("Teich");
    case CensusKind::LongBoat:
        return QStringLiteral("Langboot");
    case CensusKind::Barge:
        return QStringLiteral("Kahn");
    case CensusKind::Blinker:
        return QStringLiteral("Blinker");
    case CensusKind::Toad:
        return QStringLiteral("Kröte");
    case CensusKind::Beacon:
        return QStringLiteral("Leuchtfeuer");
    case CensusKind::Glider:
        return QStringLiteral("Gleiter");
    case CensusKind::Other:
        return QStringLiteral("sonstige");
    }
    return {};
}

CensusTally &CensusTally::operator+=(const CensusTally &other)
{
    for (int k = 0; k < CensusKindCount; ++k)
        count[k] += other.count[k];
    otherCells += other.otherCells;
    return *this;
}

CensusTally ObjectCensus::tally() const
{
    CensusTally result;
    for (const CensusObject &object : objects) {
        ++result.count[int(object.kind)];
        if (object.kind == CensusKind::Other)
            result.otherCells += int(object.cells.size());
    }
    return result;
}

std::optional<ObjectCensus> takeCensus(const TCellGrid &cells, int cellsPerRow, const LifeRule &rule, bool torus,
                                       int period)
{
    const int n = cellsPerRow;
    if (period < 1 || n < 1)
        return std::nullopt;

    // The memory of a census stays with its thread for the next one: taking
    // and giving back that much for every field of a series would cost more
    // than the census itself.
    struct Scratch
    {
        TCellGrid work;
        TCellGrid counts;
        std::vector<int> firstIds, previousIds, ids;
    };
    static thread_local std::unique_ptr<Scratch> scratch;
    if (!scratch)
        scratch = std::make_unique<Scratch>();

    // The field 1..n alone, obstacles included, on grids of the census' own.
    TCellGrid *const work = &scratch->work;
    TCellGrid *const counts = &scratch->counts;
    std::memset(work->cell, 0, sizeof work->cell);
    std::memset(counts->cell, 0, sizeof counts->cell);
    for (int r = 1; r <= n; ++r)
        std::memcpy(&work->at(r, 1), &cells.cell[r - TCellGrid::First][1 - TCellGrid::First], std::size_t(n));

    const FieldGeometry geometry(n, torus);
    Groups groups;
    // The node of each live cell in generation 0, the one before and this one.
    std::vector<int> &firstIds = scratch->firstIds, &previousIds = scratch->previousIds, &ids = scratch->ids;
    firstIds.assign(std::size_t(geometry.cellCount()), -1);
    previousIds.assign(std::size_t(geometry.cellCount()), -1);
    ids.assign(std::size_t(geometry.cellCount()), -1);
    std::vector<int> firstLive, previousLive;
    std::vector<int> nodeCell; // node -> cell
    std::vector<int> phaseStart;

    // Links the generation's live cells that can act on one another, and
    // each to a cell of the generation before that it came from. Each pair
    // of one generation is met from both of its cells; once is enough, so
    // only the cells after this one in reading order are looked at. One cell
    // it came from is enough too: the cell itself where it was alive
    // before, otherwise any of its neighbours then, which were all at most
    // two apart and so linked already.
    static constexpr Offset Later[] = {{0, 1}, {0, 2}, {1, -2}, {1, -1}, {1, 0}, {1, 1}, {1, 2},
                                       {2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}};
    static constexpr Offset Around[] = {{0, 0},  {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                        {0, 1},  {1, -1},  {1, 0},  {1, 1}};
    const auto cellAt = [&](int row, int column, Offset offset) {
        const int otherRow = geometry.line(row, offset.row);
        const int otherColumn = geometry.line(column, offset.column);
        return otherRow < 0 || otherColumn < 0 ? -1 : otherRow * n + otherColumn;
    };
    const auto linkGeneration = [&](const std::vector<int> &live, const std::vector<int> &idsNow,
                                    const std::vector<int> *idsBefore, bool withinGeneration) {
        for (int index : live) {
            const int node = idsNow[index];
            const int row = index / n, column = index % n;
            if (withinGeneration) {
                for (const Offset offset : Later) {
                    const int other = cellAt(row, column, offset);
                    if (other >= 0 && idsNow[other] >= 0)
                        groups.join(node, idsNow[other]);
                }
            }
            if (idsBefore) {
                for (const Offset offset : Around) {
                    const int other = cellAt(row, column, offset);
                    if (other >= 0 && (*idsBefore)[other] >= 0) {
                        groups.join(node, (*idsBefore)[other]);
                        break;
                    }
                }
            }
        }
    };

    for (int phase = 0; phase <= period; ++phase) {
        std::vector<int> live = liveCells(*work, n);
        if (phase == period) {
            // The period closes on the first generation, which must be back.
            if (live != firstLive)
                return std::nullopt;
            if (period > 1)
                linkGeneration(firstLive, firstIds, &previousIds, false);
            break;
        }
        phaseStart.push_back(groups.size());
        for (int index : live) {
            ids[index] = groups.add();
            nodeCell.push_back(index);
        }
        linkGeneration(live, ids, phase == 0 ? nullptr : &previousIds, true);
        if (phase == 0) {
            for (int index : live)
                firstIds[index] = ids[index];
            firstLive = live;
        }
        for (int index : previousLive)
            previousIds[index] = -1;
        for (int index : live) {
            previousIds[index] = ids[index];
            ids[index] = -1;
        }
        previousLive = std::move(live);

        countNeighbours(*work, *counts, n, torus);
        // Obstacles stay where they are, as they do while the environment is on.
        applyRules(*work, *counts, n, rule, true);
        clearBorderRing(*work, n);
    }

    // The objects: the groups of the present generation's cells, each with
    // its cells in every generation of the period.
    std::vector<int> objectOfRoot(groups.size(), -1);
    std::vector<std::vector<std::vector<int>>> cellsByPhase;
    for (int index : firstLive) {
        const int root = groups.root(firstIds[index]);
        if (objectOfRoot[root] < 0) {
            objectOfRoot[root] = int(cellsByPhase.size());
            cellsByPhase.emplace_back(std::size_t(period));
        }
    }
    for (int phase = 0; phase < period; ++phase) {
        const int end = phase + 1 < period ? phaseStart[phase + 1] : groups.size();
        for (int node = phaseStart[phase]; node < end; ++node) {
            const int object = objectOfRoot[groups.root(node)];
            if (object >= 0)
                cellsByPhase[object][phase].push_back(nodeCell[node]);
        }
    }

    ObjectCensus census;
    for (const std::vector<std::vector<int>> &phases : cellsByPhase) {
        CensusObject object;
        const std::vector<int> &now = phases.front();
        const ShapeEntry *shape = findShape(shapeKey(geometry.shapeOf(now)));
        if (shape && behavesAs(*shape, phases, geometry))
            object.kind = shape->kind;
        for (int index : now)
            object.cells.push_back({index / n + 1, index % n + 1});
        census.objects.push_back(std::move(object));
    }
    // Groups were met in the order of their first cells already.
    return census;
}

QString censusText(const CensusTally &tally)
{
    std::vector<int> kinds(CensusKindCount - 1);
    std::iota(kinds.begin(), kinds.end(), 0);
    std::stable_sort(kinds.begin(), kinds.end(), [&](int a, int b) { return tally.count[a] > tally.count[b]; });
    QStringList parts;
    for (int kind : kinds) {
        if (tally.count[kind] > 0)
            parts << QStringLiteral("%1 × %2").arg(tally.count[kind]).arg(censusKindName(CensusKind(kind)));
    }
    const int others = tally.count[int(CensusKind::Other)];
    if (others > 0) {
        parts << QStringLiteral("%1 × sonstige (%2 %3)")
                     .arg(others)
                     .arg(tally.otherCells)
                     .arg(tally.otherCells == 1 ? QStringLiteral("Zelle") : QStringLiteral("Zellen"));
    }
    return parts.isEmpty() ? QStringLiteral("keine Objekte") : parts.join(QStringLiteral(", "));
}
