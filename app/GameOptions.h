#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The command line of `lanehold`. Parsing never exits or prints: the caller shows Error() and the
// usage, so tests can read both.
struct GameOptions {
    std::filesystem::path dataDir;
    // Neither flag: the window opens windowed.
    bool fullscreen = false;
    int width = 1024;
    int height = 640;
    // The device's system language as a lower-case code ("en", "pt_br", "nl"; the title maps it to a
    // language of the game); empty: the locale's.
    std::string language;
    // The device's country, lower-case ("de"); empty: the locale's territory.
    std::string country;
    // The developer's stage picker instead of the game.
    bool stagePicker = false;
    std::filesystem::path testBattle;
    std::filesystem::path screenshot;
    // Display frames before the screenshot is taken (or, without one, before the game ends); 0 runs
    // until the window closes.
    int frames = 0;
    // The whole game without a window; with a script either way, the game is driven by its commands
    // (see ScriptRunner and the game's own: state, autoplay).
    bool headless = false;
    std::filesystem::path script;
    bool help = false;

    static constexpr int kDefaultScreenshotFrames = 90;
    static constexpr int kMinSize = 160;
    static constexpr int kMaxSize = 16384;

    // The options, or nullopt with `error` naming the bad option and why.
    // Which game the options ask for.
    bool RealGame() const { return !stagePicker && testBattle.empty(); }

    static std::optional<GameOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
