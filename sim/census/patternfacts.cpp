#include "sim/census/patternfacts.h"

#include "sim/census/fieldcensus.h"
#include "sim/census/objectcensus.h"
#include "sim/field/patternplacement.h"
#include "sim/field/randomsource.h"
#include "sim/step/generation.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

constexpr int FieldSize = 100;
// A cell as one number, row * CellKey + column, so that sorted numbers are
// in reading order and a shape moved as a whole keeps its differences.
constexpr int CellKey = 128;

struct Grids
{
    TCellGrid cells{};
    TCellGrid counts{};
};

// The live cells of one generation.
struct Snapshot
{
    std::vector<int> cells; // row by row, each row from the left
    int top = 0;            // the smallest row and column of a live cell
    int left = 0;
    std::vector<int> shape;   // `cells` moved so that top and left are 0
    std::vector<int> boxPart; // the cells inside the start pattern's box
    bool growsPastTheEdge = false; // see wouldGrowPastTheEdge
};

struct Box
{
    int top;
    int left;
    int bottom;
    int right;

    bool contains(int row, int column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
};

// Whether a cell just beyond the field would be born in the next generation
// on an unbounded plane: only then does the bounded field run differently.
bool wouldGrowPastTheEdge(const TCellGrid &cells, const LifeRule &rule)
{
    auto bornAt = [&](int row, int column) {
        int live = 0;
        for (int r = row - 1; r <= row + 1; ++r) {
            for (int c = column - 1; c <= column + 1; ++c) {
                if (r >= 1 && r <= FieldSize && c >= 1 && c <= FieldSize && cells.at(r, c) == csAlive)
                    ++live;
            }
        }
        return live > 0 && rule.bornWith(live);
    };
    for (int i = 0; i <= FieldSize + 1; ++i) {
        if (bornAt(0, i) || bornAt(FieldSize + 1, i) || bornAt(i, 0) || bornAt(i, FieldSize + 1))
            return true;
    }
    return false;
}

Snapshot snapshotOf(const TCellGrid &cells, const Box &box, const LifeRule &rule)
{
    Snapshot s;
    s.top = FieldSize + 1;
    s.left = FieldSize + 1;
    for (int row = 1; row <= FieldSize; ++row) {
        for (int column = 1; column <= FieldSize; ++column) {
            if (cells.at(row, column) != csAlive)
                continue;
            s.cells.push_back(row * CellKey + column);
            s.top = std::min(s.top, row);
            s.left = std::min(s.left, column);
            if (box.contains(row, column))
                s.boxPart.push_back(row * CellKey + column);
        }
    }
    s.growsPastTheEdge = wouldGrowPastTheEdge(cells, rule);
    s.shape.reserve(s.cells.size());
    for (const int cell : s.cells)
        s.shape.push_back(cell - s.top * CellKey - s.left);
    return s;
}

// The first period p over which the box part, never empty, repeats for two
// whole periods while the field gains the same positive number of cells in
// each. For each p only the first generation from which the box part
// repeats so is tried: a gun's box repeats from its first period on, and a
// pattern that only happens to leave its box alike now and then is no gun.
bool findGun(const std::vector<Snapshot> &generations, PatternFacts &facts)
{
    const int last = int(generations.size()) - 1;
    auto boxPart = [&](int g) -> const std::vector<int> & { return generations[std::size_t(g)].boxPart; };
    auto repeatsFrom = [&](int t, int p) {
        for (int g = t; g <= t + p; ++g) {
            if (boxPart(g).empty() || boxPart(g) != boxPart(g + p))
                return false;
        }
        return true;
    };
    auto live = [&](int g) { return int(generations[std::size_t(g)].cells.size()); };
    for (int p = 1; 2 * p <= last; ++p) {
        for (int t = 0; t + 2 * p <= last; ++t) {
            if (!repeatsFrom(t, p))
                continue;
            const int growth = live(t + p) - live(t);
            if (growth > 0 && growth == live(t + 2 * p) - live(t + p)) {
                facts.behaviour = PatternBehaviour::Gun;
                facts.period = p;
                facts.growth = growth;
                return true;
            }
            break;
        }
    }
    return false;
}

// Follows the shape of the live cells until it comes back, the field's edge
// is about to change the run or the limit is reached; then looks for a gun in what it saw.
// Returns whether the facts are known from that.
bool recogniseByShape(const Pattern &pattern, const PatternPlacement &placement, const StepSettings &settings,
                      std::int32_t limit, PatternFacts &facts)
{
    auto grids = std::make_unique<Grids>();
    loadPatternIntoField(grids->cells, grids->counts, pattern, placement);
    const Box box{placement.top, placement.left, placement.top + pattern.height() - 1,
                  placement.left + pattern.width() - 1};
    RandomSource random;
    std::vector<Snapshot> generations;
    std::map<std::vector<int>, std::int32_t> firstSeen;
    for (std::int32_t g = 0; g <= limit; ++g) {
        if (g > 0) {
            computeGeneration(grids->cells, grids->counts, FieldSize, settings, random);
            clearBorderRing(grids->cells, FieldSize);
        }
        Snapshot now = snapshotOf(grids->cells, box, settings.rule);
        const auto [seen, isNew] = firstSeen.emplace(now.shape, g);
        if (!isNew) {
            const Snapshot &earlier = generations[std::size_t(seen->second)];
            // A field that died out, or came to rest after a while, is
            // for the end state to tell.
            if (now.cells.empty())
                return false;
            const int dx = now.left - earlier.left;
            const int dy = now.top - earlier.top;
            if (dx == 0 && dy == 0 && seen->second > 0)
                return false;
            facts.period = g - seen->second;
            facts.since = seen->second;
            facts.dx = dx;
            facts.dy = dy;
            if (dx != 0 || dy != 0)
                facts.behaviour = PatternBehaviour::Spaceship;
            else
                facts.behaviour = facts.period == 1 ? PatternBehaviour::Still : PatternBehaviour::Oscillator;
            return true;
        }
        const bool leavesThePlane = now.growsPastTheEdge;
        generations.push_back(std::move(now));
        if (leavesThePlane)
            break;
    }
    return findGun(generations, facts);
}

void runToTheEnd(const Pattern &pattern, const PatternPlacement &placement, const StepSettings &settings,
                 std::int32_t limit, PatternFacts &facts)
{
    auto grids = std::make_unique<Grids>();
    loadPatternIntoField(grids->cells, grids->counts, pattern, placement);
    const FieldCensus run = censusOfField(grids->cells, FieldSize, settings, limit);
    if (run.endState.kind == EndStateKind::None) {
        facts.behaviour = PatternBehaviour::Unsettled;
        return;
    }
    facts.behaviour = PatternBehaviour::Settles;
    facts.endState = run.endState;
    facts.period = facts.endState.kind == EndStateKind::Extinct ? 0 : facts.endState.period;
    if (run.census)
        facts.census = censusText(run.census->tally());
}

} // namespace

PatternFacts computePatternFacts(const Pattern &pattern, const LifeRule &rule, std::int32_t generationLimit)
{
    PatternFacts facts;
    facts.liveCells = pattern.liveCells();
    facts.width = pattern.width();
    facts.height = pattern.height();
    facts.generationLimit = generationLimit;
    const PatternPlacement placement = placePatternField(pattern.width(), pattern.height(), FieldSize, QString());
    const StepSettings settings{rule, false, false};
    if (!recogniseByShape(pattern, placement, settings, generationLimit, facts))
        runToTheEnd(pattern, placement, settings, generationLimit, facts);
    return facts;
}

QString spaceshipSpeedText(int dx, int dy, int period)
{
    const int distance = std::max(std::abs(dx), std::abs(dy));
    const int divisor = std::gcd(distance, period);
    const int cells = distance / divisor;
    const int generations = period / divisor;
    QString speed = cells == 1 ? QStringLiteral("c") : QStringLiteral("%1c").arg(cells);
    if (generations != 1)
        speed += QStringLiteral("/%1").arg(generations);
    QString direction;
    if (dx == 0 || dy == 0)
        direction = QStringLiteral("orthogonal");
    else if (std::abs(dx) == std::abs(dy))
        direction = QStringLiteral("diagonal");
    else
        direction = QStringLiteral("schräg");
    return speed + QLatin1Char(' ') + direction;
}

QString patternFactsText(const PatternFacts &facts)
{
    QString text = facts.liveCells == 1 ? QStringLiteral("1 Zelle") : QStringLiteral("%1 Zellen").arg(facts.liveCells);
    text += QStringLiteral(", %1 × %2; ").arg(facts.width).arg(facts.height);
    switch (facts.behaviour) {
    case PatternBehaviour::Still:
        return text + QStringLiteral("still (Periode 1)");
    case PatternBehaviour::Oscillator:
        return text + QStringLiteral("Oszillator, Periode %1").arg(facts.period);
    case PatternBehaviour::Spaceship: {
        if (facts.since > 0)
            text += QStringLiteral("ab Generation %1 ").arg(facts.since);
        text += facts.period == 1 ? QStringLiteral("bewegt sich jede Generation")
                                  : QStringLiteral("bewegt sich alle %1 Generationen").arg(facts.period);
        return text + QStringLiteral(" um (%1, %2): %3")
                          .arg(facts.dx)
                          .arg(facts.dy)
                          .arg(spaceshipSpeedText(facts.dx, facts.dy, facts.period));
    }
    case PatternBehaviour::Gun:
        return text + QStringLiteral("Kanone, Periode %1: alle %1 Generationen %2 Zellen mehr")
                          .arg(facts.period)
                          .arg(facts.growth);
    case PatternBehaviour::Settles:
        text += QStringLiteral("Endzustand: ") + endStateText(facts.endState);
        if (!facts.census.isEmpty())
            text += QStringLiteral(" – ") + facts.census;
        return text;
    case PatternBehaviour::Unsettled:
        break;
    }
    return text + QStringLiteral("kein Endzustand in %1 Generationen").arg(facts.generationLimit);
}
