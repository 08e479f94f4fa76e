#pragma once

#include "sim/census/experimentseries.h"
#include "sim/census/objectcensus.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

// What a series' fields came to, per fill value.
struct SeriesFillSummary
{
    int fillPercent = 0;
    int fields = 0;
    std::array<int, SeriesEndKindCount> endCounts{}; // fields per SeriesEndKind
    // Over the fields that reached an end state (all but the open ones):
    // the generation in which it was recognised; nothing when none did.
    std::optional<double> meanGeneration;
    std::optional<double> medianGeneration; // of an even number: the mean of the middle two
    double meanLiveCells = 0; // in the last generation, over all fields
    CensusTally objects;      // the censuses of all fields added up

    // endCounts[kind] / fields, 0..1.
    double share(SeriesEndKind kind) const;
    // The named kinds that occur, most frequent first (equal counts in the
    // order of CensusKind), then "sonstige" if any; with their counts.
    std::vector<std::pair<CensusKind, int>> mostFrequentObjects() const;
};

// One summary per fill value that occurs in the results, by ascending fill.
std::vector<SeriesFillSummary> summarizeSeries(const std::vector<SeriesFieldResult> &results);
