#include "sim/census/seriessummary.h"

#include <algorithm>
#include <map>
#include <numeric>

double SeriesFillSummary::share(SeriesEndKind kind) const
{
    return fields > 0 ? double(endCounts[int(kind)]) / fields : 0.0;
}

std::vector<std::pair<CensusKind, int>> SeriesFillSummary::mostFrequentObjects() const
{
    std::vector<std::pair<CensusKind, int>> named;
    for (int kind = 0; kind < CensusKindCount - 1; ++kind) {
        if (objects.count[kind] > 0)
            named.emplace_back(CensusKind(kind), objects.count[kind]);
    }
    std::stable_sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    if (const int others = objects.count[int(CensusKind::Other)]; others > 0)
        named.emplace_back(CensusKind::Other, others);
    return named;
}

std::vector<SeriesFillSummary> summarizeSeries(const std::vector<SeriesFieldResult> &results)
{
    struct Gathered
    {
        SeriesFillSummary summary;
        std::vector<std::int32_t> generations;
        double liveCells = 0;
    };
    std::map<int, Gathered> byFill;
    for (const SeriesFieldResult &result : results) {
        Gathered &gathered = byFill[result.fillPercent];
        gathered.summary.fillPercent = result.fillPercent;
        ++gathered.summary.fields;
        ++gathered.summary.endCounts[int(result.end)];
        gathered.summary.objects += result.census;
        gathered.liveCells += result.liveCells;
        if (result.end != SeriesEndKind::Open)
            gathered.generations.push_back(result.generation);
    }
    std::vector<SeriesFillSummary> summaries;
    for (auto &[fill, gathered] : byFill) {
        SeriesFillSummary &summary = gathered.summary;
        summary.meanLiveCells = gathered.liveCells / summary.fields;
        std::vector<std::int32_t> &generations = gathered.generations;
        if (!generations.empty()) {
            summary.meanGeneration =
                std::accumulate(generations.begin(), generations.end(), 0.0) / double(generations.size());
            const std::size_t middle = generations.size() / 2;
            const auto upper = generations.begin() + std::ptrdiff_t(middle);
            std::nth_element(generations.begin(), upper, generations.end());
            // Of an even number, the lower middle is the largest below the upper one.
            summary.medianGeneration = generations.size() % 2 == 1
                                           ? double(*upper)
                                           : (double(*std::max_element(generations.begin(), upper)) + double(*upper)) / 2;
        }
        summaries.push_back(summary);
    }
    return summaries;
}
