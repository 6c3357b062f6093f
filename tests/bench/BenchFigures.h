#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// Figures that a benchmark run reports beside the library's own table: a value, the baseline
// it is compared with (measured in the same run, as the machine is shared), their ratio and
// the goal for that ratio.
namespace bench {

struct Result {
    double seconds = 0.0;  // real time of one iteration
    std::map<std::string, double> counters;
};
// By the library's run name, e.g. "BM_LevelFamilyFrame/200".
using Results = std::map<std::string, Result>;

struct Figure {
    std::string what;
    double value;
    std::string baselineWhat;
    double baseline;
    std::string goal;
};

// Turns this run's results into figures; returns none when its benchmarks did not run.
using FigureRule = std::function<std::vector<Figure>(const Results&)>;
int AddFigures(FigureRule rule);

}  // namespace bench
