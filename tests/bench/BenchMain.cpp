#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchFigures.h"

// The benchmark program's main: the library's own run and report, then the figures the
// benchmarks define from this run's results, each against its baseline from the same run.
namespace {

// Keeps every run's results by name while the console reporter prints them as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(bench::Results& results) : results_(results) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            bench::Result& result = results_[run.benchmark_name()];
            result.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
        }
    }

private:
    bench::Results& results_;
};

std::vector<bench::FigureRule>& Rules() {
    static std::vector<bench::FigureRule> rules;
    return rules;
}

}  // namespace

namespace bench {

int AddFigures(FigureRule rule) {
    Rules().push_back(std::move(rule));
    return static_cast<int>(Rules().size());
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::Results results;
    CollectingReporter reporter(results);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::vector<bench::Figure> figures;
    for (const bench::FigureRule& rule : Rules())
        for (bench::Figure& figure : rule(results)) figures.push_back(std::move(figure));
    if (figures.empty()) return 0;
    std::printf("\n%-52s %14s  %-34s %14s %9s  %s\n", "Figure", "value", "baseline (same run)", "", "ratio", "goal");
    for (const bench::Figure& f : figures)
        std::printf("%-52s %14.4g  %-34s %14.4g %9.3f  %s\n", f.what.c_str(), f.value, f.baselineWhat.c_str(),
                    f.baseline, f.baseline != 0.0 ? f.value / f.baseline : 0.0, f.goal.c_str());
    return 0;
}
