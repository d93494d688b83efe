/*
 * Turns the command line into a GameOptions value in one pass over the arguments, then checks the
 * combinations that depend on more than one flag. Values are read through small text helpers that
 * reject partial matches, so a malformed number or an unknown language stops the parse. A failure
 * fills the caller's error text and yields no options at all, so half-read settings never reach
 * the caller.
 */
#include "app/GameOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "data/Enums.h"

namespace {

// Accepts the text only when the whole of it is a number: "12abc" fails because the scan stops
// before the end. A leading minus is read, a leading plus or space is not, and a number too large
// for int fails through the error code. After a failure `out` may still have been written ("12abc"
// leaves 12), so callers must drop it.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "1280x720" (also with 'X'); both sides within the window limits.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x: "1280x720" gives "1280" and "720". A missing side is empty text and
    // fails, and "1x2x3" fails because "2x3" is not a whole number.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height);
}

// The language files' own spelling of a code: "pt-BR" and "PT_br" are both "pt_br".
std::optional<std::string> LanguageCode(std::string_view text) {
    std::string code(text);
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which non-ASCII bytes can be.
    for (char& c : code) c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (eLanguage lang : EnumValues<eLanguage>())
        if (lang != eLanguage::MAX && EnumName(lang) == code) return code;
    return std::nullopt;
}

std::string LanguageList() {
    std::string list;
    for (eLanguage lang : EnumValues<eLanguage>()) {
        // MAX only marks the end of the enum, so it must not be offered to the user as a language.
        if (lang == eLanguage::MAX) continue;
        if (!list.empty()) list += ", ";
        list += EnumName(lang);
    }
    return list;
}

}  // namespace

const char* GameOptions::Usage() {
    return "usage: lanehold [--data-dir DIR] [--windowed|--fullscreen] [--size WxH] [--lang CODE]\n"
           "                [--test-battle SCENARIO.json] [--headless --script FILE] [--screenshot FILE]\n"
           "                [--frames N]\n"
           "  --screenshot FILE  writes the window as a PNG after N display frames (90 unless --frames)\n"
           "                     and exits; each frame then advances the game by exactly 1/60 s\n"
           "  --frames N         display frames to run before the screenshot, or before exiting\n"
           "  --headless --script FILE  runs without a window, reading commands from FILE:\n"
           "                     tap PATH, back, wait SECONDS, dump, screenshot FILE\n"
           "  Without --test-battle the developer stage picker opens.\n";
}

// A repeated option overwrites the earlier value, so the last one wins.
std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    GameOptions options;
    bool windowed = false;
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The value of an option that takes one; a missing value is the option's error.
        auto value = [&](std::string& out) {
            // Captures `i` by reference and moves it past the value, so the main loop does not
            // read the value as an option. The next argument is taken whatever it looks like, as
            // long as it is not empty.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data-dir") {
            if (!value(text)) return std::nullopt;
            options.dataDir = text;
        } else if (arg == "--windowed") {
            // Kept outside the options because windowed is already the default; the flag serves
            // only to detect the clash with --fullscreen below.
            windowed = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            int w = 0, h = 0;
            if (!ParseSize(text, w, h)) {
                error = "--size \"" + text + "\": expected WIDTHxHEIGHT, e.g. 1280x720";
                return std::nullopt;
            }
            // Both limits are allowed values: 160 and 16384 pass, 159 and 16385 do not. Negative
            // numbers get through ParseSize and are stopped here.
            if (w < kMinSize || h < kMinSize || w > kMaxSize || h > kMaxSize) {
                error = "--size \"" + text + "\": each side must be from " + std::to_string(kMinSize) +
                        " to " + std::to_string(kMaxSize);
                return std::nullopt;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--lang") {
            if (!value(text)) return std::nullopt;
            const auto code = LanguageCode(text);
            if (!code) {
                error = "--lang \"" + text + "\": unknown language; one of " + LanguageList();
                return std::nullopt;
            }
            options.language = *code;
        } else if (arg == "--test-battle") {
            if (!value(text)) return std::nullopt;
            options.testBattle = text;
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            options.screenshot = text;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            // Zero is refused here because a frame count of 0 in the options means running until
            // the window closes.
            if (!ParseInt(text, options.frames) || options.frames < 1) {
                error = "--frames \"" + text + "\": expected a whole number of at least 1";
                return std::nullopt;
            }
            framesGiven = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script") {
            if (!value(text)) return std::nullopt;
            options.script = text;
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // The combined checks wait until all arguments are read, so the order of the flags does not
    // matter.
    if (windowed && options.fullscreen) {
        error = "--windowed and --fullscreen exclude each other";
        return std::nullopt;
    }
    if (options.headless && options.script.empty()) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    if (!options.headless && !options.script.empty()) {
        error = "--script runs only with --headless";
        return std::nullopt;
    }
    // "--screenshot a.png" alone gives 90 frames; adding "--frames 10" on either side of it gives
    // 10.
    if (!options.screenshot.empty() && !framesGiven) options.frames = kDefaultScreenshotFrames;
    return options;
}
