#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Background scene loading may write lines too, so the state is guarded; recursive, so that a sink that
// itself logs cannot deadlock.
struct LogState {
    std::recursive_mutex mutex;
    bool enabled = false;
    LogLevel minLevel = LogLevel::Debug;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}

LogLevel Log::MinLevel() {
    std::lock_guard lock(State().mutex);
    return State().minLevel;
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Log::ResetForTests() {
    std::lock_guard lock(State().mutex);
    State().enabled = false;
    State().minLevel = LogLevel::Debug;
    State().sink = nullptr;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Warnings and errors are the player's business too (a damaged save, a bad resource): they are
    // written whether or not the developer's debug log is on.
    const bool always = static_cast<int>(level) >= static_cast<int>(LogLevel::Warning);
    if ((!state.enabled && !always) || static_cast<int>(level) < static_cast<int>(state.minLevel)) return;
    if (state.sink) {
        state.sink(level, message);
        return;
    }
    // One fprintf per line so that lines from several sources never interleave mid-line.
    const std::string_view name = LevelName(level);
    std::fprintf(stderr, "[lanehold %.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace engine
