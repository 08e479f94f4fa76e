#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A "Life-like" rule in B/S notation: a dead cell is born when its number of
// live neighbours is in the birth set, a live cell survives when it is in the
// survival set, and every other cell becomes empty. Bit k of each mask stands
// for k live neighbours, k = 0..8.
struct LifeRule
{
    std::uint16_t birth = 1u << 3;
    std::uint16_t survival = (1u << 2) | (1u << 3);

    static constexpr LifeRule conway() { return {}; }

    constexpr bool bornWith(int liveNeighbours) const { return (birth >> liveNeighbours) & 1u; }
    constexpr bool survivesWith(int liveNeighbours) const { return (survival >> liveNeighbours) & 1u; }

    friend bool operator==(const LifeRule &, const LifeRule &) = default;
};

// Reads "B36/S23" (any case, blanks around the parts allowed), the older
// survival-first form "23/3", and empty sides ("B2/S"). A text that is no
// rule gives nothing, and `error` (when given) says in German what is wrong.
std::optional<LifeRule> parseRule(const QString &text, QString *error = nullptr);

// "B36/S23": digits in ascending order, no blanks.
QString formatRule(const LifeRule &rule);

struct NamedRule
{
    QString name;
    LifeRule rule;
};

// The rules offered by name, Conway's first.
const std::vector<NamedRule> &namedRules();

// The name of a rule among namedRules(), or an empty text.
QString ruleName(const LifeRule &rule);
