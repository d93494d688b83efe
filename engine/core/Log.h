#pragma once
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The developer's debug log, and the warnings and errors everybody should see. Debug and info lines are
// off by default (the player never sees them); warnings and errors always go out, to standard error or
// to the sink a test installs. The minimum level filters all of them.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Lines below this level are dropped even when the log is on.
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // For tests: receive every line that passes the filters. nullptr restores standard error.
    static void SetSink(Sink sink);

    // Back to the start-up state: off, minimum level Debug, standard error.
    static void ResetForTests();

    static std::string_view LevelName(LogLevel level);
};

}  // namespace engine
