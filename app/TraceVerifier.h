#pragma once

#include <cstdio>
#include <filesystem>

// --verify-trace: compares the trace a replay wrote with a stored one, line by line, and
// prints the first line where they part (or where one of them ends first).
class TraceVerifier {
public:
    // 0 when the two are the same; 3 when they differ; 1 when either cannot be read.
    static int Compare(const std::filesystem::path& stored, const std::filesystem::path& replayed, std::FILE* out);
};
