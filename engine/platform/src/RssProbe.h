/*
 * Prints to stderr the resident memory and time a scope cost, sampled at the probe's construction
 * and destruction.
 */
#pragma once
#include <cstdio>
#include <unistd.h>
#include <chrono>
namespace engine::platform {
inline long RssKb() {
    long pages = 0, rss = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) { if (std::fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0; std::fclose(f); }
    /* Pages to KB: with 4096-byte pages, 300 pages give 1200. */
    return rss * (sysconf(_SC_PAGESIZE) / 1024);
}
struct RssProbe {
    /* Both strings are borrowed and must outlive the probe. */
    const char* what; const char* name; long before = RssKb(); std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    RssProbe(const char* w, const char* n = "") : what(w), name(n) {}
    /* Unchanged memory and at most 0.5 ms print nothing. */
    ~RssProbe() { long now = RssKb(); double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); if (now != before || ms > 0.5) std::fprintf(stderr, "RSS %-12s %-24s %+6ld KB -> %ld  %.2f ms\n", what, name, now - before, now, ms); }
};
}
