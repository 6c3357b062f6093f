/*
 * Checks how the log hands lines to its sinks and to stderr. Most tests use a log with echo off,
 * register lambdas that record what they receive, write a few lines and compare the record. The
 * harder cases change the sink list from inside a sink: a removal takes effect at once, even
 * within the current line, while an addition waits for the next line.
 */
#include "engine/Log.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Line = std::pair<LogLevel, std::string>;

Log QuietLog() {
    Log log;
    log.SetEcho(false);
    return log;
}

TEST(LogTest, SinksReceiveEveryLineExactlyAsWritten) {
    Log log = QuietLog();
    std::vector<Line> first;
    std::vector<Line> second;
    log.AddSink([&](LogLevel level, const std::string& text) { first.emplace_back(level, text); });
    log.AddSink([&](LogLevel level, const std::string& text) { second.emplace_back(level, text); });

    log.Info("Pause Exit");
    log.Warning("  padded  ");
    // An empty line still counts as a line and must reach the sinks.
    log.Error("");
    log.Write(LogLevel::Info, "multi\nline");

    const std::vector<Line> expected{{LogLevel::Info, "Pause Exit"},
                                     {LogLevel::Warning, "  padded  "},
                                     {LogLevel::Error, ""},
                                     {LogLevel::Info, "multi\nline"}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

TEST(LogTest, RemovedSinkIsNotCalledAgain) {
    Log log = QuietLog();
    int calls = 0;
    const Log::SinkId id = log.AddSink([&](LogLevel, const std::string&) { ++calls; });
    log.Info("one");
    log.RemoveSink(id);
    // Removing an id twice, or one that was never handed out, has to be harmless.
    log.RemoveSink(id);
    log.RemoveSink(12345);
    log.Info("two");
    EXPECT_EQ(calls, 1);
}

TEST(LogTest, SinkRemovingItselfWhileWritingIsSafe) {
    Log log = QuietLog();
    std::vector<std::string> seen;
    // Declared before the sink because the lambda captures it by reference; the real id is stored
    // before the first line is written.
    Log::SinkId self = 0;
    // The captured string lives in the sink object: calling on after removal would read freed memory.
    self = log.AddSink([&, tag = std::string("self-removing sink")](LogLevel, const std::string& text) {
        log.RemoveSink(self);
        seen.push_back(tag + ": " + text);
    });
    log.AddSink([&](LogLevel, const std::string& text) { seen.push_back("other: " + text); });

    log.Info("a");
    log.Info("b");

    // The removal during "a" must not make the loop skip the sink that follows, so "other" still
    // sees "a". Only "other" is left for "b".
    EXPECT_EQ(seen, (std::vector<std::string>{"self-removing sink: a", "other: a", "other: b"}));
}

TEST(LogTest, SinkRemovedByAnEarlierSinkMissesTheCurrentLine) {
    Log log = QuietLog();
    std::vector<std::string> seen;
    Log::SinkId victim = 0;
    // Runs before the victim because sinks are called in the order added. By the time a line is
    // written, victim holds the id assigned below.
    log.AddSink([&](LogLevel, const std::string&) { log.RemoveSink(victim); });
    victim = log.AddSink([&](LogLevel, const std::string& text) { seen.push_back("victim: " + text); });
    log.AddSink([&](LogLevel, const std::string& text) { seen.push_back("last: " + text); });

    log.Info("a");

    EXPECT_EQ(seen, (std::vector<std::string>{"last: a"}));
}

TEST(LogTest, SinkAddedWhileWritingStartsWithTheNextLine) {
    Log log = QuietLog();
    std::vector<std::string> seen;
    bool added = false;
    log.AddSink([&](LogLevel, const std::string& text) {
        // Growing the sink list here must not disturb the write in progress.
        for (int i = 0; !added && i < 64; ++i) log.AddSink([](LogLevel, const std::string&) {});
        // Registered during "a", so its first line is "b". The added flag keeps the second line
        // from registering everything again.
        if (!added) log.AddSink([&](LogLevel, const std::string& t) { seen.push_back("late: " + t); });
        added = true;
        seen.push_back("first: " + text);
    });

    log.Info("a");
    log.Info("b");

    EXPECT_EQ(seen, (std::vector<std::string>{"first: a", "first: b", "late: b"}));
}

TEST(LogTest, EchoWritesTaggedLinesToStderr) {
    // Echo is on by default, so this log is not made with QuietLog.
    Log log;
    testing::internal::CaptureStderr();
    log.Info("Pause Exit");
    log.Warning("low fuel");
    log.Error("no save");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] Pause Exit\n[warning] low fuel\n[error] no save\n");

    // With echo off, even an error stays out of stderr.
    log.SetEcho(false);
    testing::internal::CaptureStderr();
    log.Error("hidden");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace engine
