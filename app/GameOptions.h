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
    // A language code as the language files name them ("en", "pt_br"); empty keeps the default.
    std::string language;
    std::filesystem::path testBattle;
    std::filesystem::path screenshot;
    // Display frames before the screenshot is taken (or, without one, before the game ends); 0 runs
    // until the window closes.
    int frames = 0;
    // The whole game without a window, driven by a script of commands (tap PATH, back, wait SECONDS,
    // dump, screenshot FILE).
    bool headless = false;
    std::filesystem::path script;
    bool help = false;

    static constexpr int kDefaultScreenshotFrames = 90;
    static constexpr int kMinSize = 160;
    static constexpr int kMaxSize = 16384;

    // The options, or nullopt with `error` naming the bad option and why.
    static std::optional<GameOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
