/*
 * Reads both traces in step and stops at the first line that differs, so neither file is held in
 * memory whole.
 */
#include "TraceVerifier.h"

#include <fstream>
#include <string>

#include "DesignerCommands.h"
#include "RunnerExit.h"

int TraceVerifier::Compare(const std::filesystem::path& stored, const std::filesystem::path& replayed,
                           std::FILE* out) {
    std::ifstream expected(stored), actual(replayed);
    if (!expected || !actual) {
        std::fprintf(stderr, "digit-runner: cannot read the trace '%s'\n", (!expected ? stored : replayed).string().c_str());
        return kExitUsage;
    }
    std::string want, got;
    for (long line = 1;; ++line) {
        const bool haveWant = static_cast<bool>(std::getline(expected, want));
        const bool haveGot = static_cast<bool>(std::getline(actual, got));
        if (!haveWant && !haveGot) {
            std::fprintf(out, "the replay's trace is the stored one (%ld lines)\n", line - 1);
            return kExitOk;
        }
        if (haveWant && haveGot && want == got) continue;
        std::fprintf(out, "first difference at line %ld of %s\n", line, stored.string().c_str());
        std::fprintf(out, "  stored:   %s\n", haveWant ? want.c_str() : "(the stored trace ends here)");
        std::fprintf(out, "  replayed: %s\n", haveGot ? got.c_str() : "(the replay's trace ends here)");
        return kExitUnfair;
    }
}
