#pragma once

#include <string>
#include <vector>

// A program run to its end by a benchmark, with its output thrown away (or its standard output
// kept in a file), and what it cost.
struct ChildProcess {
    bool ok = false;           // started and exited with status 0
    double wallSeconds = 0.0;  // from before the exec to its exit
    double cpuSeconds = 0.0;   // user and system time of the child
    double peakMiB = 0.0;      // its largest resident set

    static ChildProcess Run(const std::vector<std::string>& arguments, const std::string& output = "/dev/null");
};
