/*
 * Checks which log lines reach a sink, and in what form they reach standard error when no sink is
 * set. The fixture installs a sink that appends to a vector, and the tests compare that vector
 * after writing at several levels. Log's state is static and shared by the process, so it is reset
 * before and after each test.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ResetForTests();
        Log::SetSink(
            [this](LogLevel level, std::string_view message) { lines.emplace_back(level, message); });
    }
    // The sink holds a pointer to this fixture, so it has to be dropped before the fixture is
    // destroyed.
    void TearDown() override { Log::ResetForTests(); }

    // Holds owned strings, because the string_view given to the sink need not outlive the call.
    std::vector<std::pair<LogLevel, std::string>> lines;
};

TEST_F(LogTest, DebugLogOffByDefaultButWarningsAndErrorsAlwaysOut) {
    EXPECT_FALSE(Log::Enabled());
    Log::Debug("not shown");
    Log::Info("not shown");
    Log::Warning("save store damaged");
    Log::Error("bad resource");
    const std::vector<std::pair<LogLevel, std::string>> expected = {{LogLevel::Warning, "save store damaged"},
                                                                    {LogLevel::Error, "bad resource"}};
    EXPECT_EQ(lines, expected);
}

TEST_F(LogTest, WritesEveryLevelWhenEnabled) {
    Log::SetEnabled(true);
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Debug, "d"}, {LogLevel::Info, "i"}, {LogLevel::Warning, "w"}, {LogLevel::Error, "e"}};
    EXPECT_EQ(lines, expected);
}

TEST_F(LogTest, MinimumLevelDropsLowerLines) {
    Log::SetEnabled(true);
    Log::SetMinLevel(LogLevel::Warning);
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    // Write with an explicit level passes through the same filter as the named functions.
    Log::Write(LogLevel::Error, "e");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, "w");
    EXPECT_EQ(lines[1].second, "e");
}

TEST_F(LogTest, SinkMayLogWithoutDeadlock) {
    Log::SetEnabled(true);
    Log::SetSink([this](LogLevel level, std::string_view message) {
        lines.emplace_back(level, message);
        // The sink logs from inside its own call, which would hang if Log held a non-recursive
        // lock while calling it. The nested message is not outer, so the recursion ends after one
        // level.
        if (message == "outer") Log::Info("inner");
    });
    Log::Info("outer");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].second, "inner");
}

TEST_F(LogTest, NullSinkRestoresStandardError) {
    Log::SetEnabled(true);
    Log::SetSink(nullptr);
    ::testing::internal::CaptureStderr();
    Log::Warning("unit table row 3 skipped");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The fixture's sink is no longer in place, so the line must appear on standard error alone,
    // with its level named and a closing newline.
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(err.find("unit table row 3 skipped"), std::string::npos);
    EXPECT_NE(err.find("warning"), std::string::npos);
    EXPECT_EQ(err.back(), '\n');
}

}  // namespace
