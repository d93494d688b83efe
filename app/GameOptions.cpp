/*
 * Turns the command-line arguments into a GameOptions value, or into an error text that names the
 * bad option. Parse walks the arguments once from left to right, and small helpers check and
 * convert the numbers, sizes and codes. Rules that involve two options are tested only after the
 * walk, so the order of the options does not matter to them. Nothing here touches the disk: paths
 * are stored as given.
 */
#include "app/GameOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// The whole text must be one decimal number: from_chars skips no spaces and takes no plus sign,
// and the end test turns down "12a". A minus sign passes, so callers check the range. On false,
// `out` may already hold the leading digits.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "1280x720" (also with 'X'); both sides within the window limits.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splitting at the first x leaves any second one in the height, so "1280x720x2" fails on
    // "720x2". An absent side, as in "1280x", is empty text, which ParseInt refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height);
}

// A language or country code as a device reports it, in the spelling the game uses: "pt-BR" and
// "PT_br" are both "pt_br". Letters first, then letters, digits and separators; at most 16 characters.
std::optional<std::string> DeviceCode(std::string_view text, bool allowSeparators) {
    // The cast to unsigned char is needed because the character functions are undefined for
    // negative values, which a plain char can hold for non-ASCII bytes.
    if (text.empty() || text.size() > 16 || !std::isalpha(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    std::string code;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            code += static_cast<char>(std::tolower(u));
        else if (allowSeparators && (c == '-' || c == '_'))
            code += '_';
        else
            return std::nullopt;
    }
    return code;
}

}  // namespace

const char* GameOptions::Usage() {
    // The 90 frames in this text are typed by hand and must be kept equal to
    // kDefaultScreenshotFrames.
    return "usage: lanehold [--data-dir DIR] [--windowed|--fullscreen] [--size WxH] [--lang CODE]\n"
           "                [--country CODE] [--stage-picker] [--test-battle SCENARIO.json]\n"
           "                [--script FILE [--headless]] [--screenshot FILE] [--frames N]\n"
           "  Without --stage-picker or --test-battle the game starts from its logo.\n"
           "  --lang CODE        the device's language (any code, e.g. nl or pt_BR); default: the locale\n"
           "  --country CODE     the device's country (e.g. de); default: the locale's territory\n"
           "  --stage-picker     the developer's stage picker (battles with a starting party, not saved)\n"
           "  --test-battle FILE a lanehold-sim scenario's battle (not saved)\n"
           "  --screenshot FILE  writes the window as a PNG after N display frames (90 unless --frames)\n"
           "                     and exits; each frame then advances the game by exactly 1/60 s\n"
           "  --frames N         display frames to run before the screenshot, or before exiting\n"
           "  --script FILE      drives the game with the commands of FILE (with --headless: without a\n"
           "                     window): tap PATH, back, key NAME, wait SECONDS, dump, text PATH, state,\n"
           "                     expect PATH, autoplay greedy|none, clock +SECONDS|YYYY-MM-DDTHH:MM:SS,\n"
           "                     net on|off, screenshot FILE\n";
}

// On failure `error` is set and the half-filled options are dropped. An option given twice keeps
// its last value.
std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    GameOptions options;
    bool windowed = false;
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The value of an option that takes one; a missing value is the option's error.
        auto value = [&](std::string& out) {
            // An empty argument counts as missing, so an option's empty default can only mean that
            // it was not given.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            // Moving the shared index past the value keeps the loop from reading it as the next
            // option.
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still ends in an
            // error.
            options.help = true;
        } else if (arg == "--data-dir") {
            if (!value(text)) return std::nullopt;
            options.dataDir = text;
        } else if (arg == "--windowed") {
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
            // This also turns down the zero and negative sides that ParseSize lets through.
            if (w < kMinSize || h < kMinSize || w > kMaxSize || h > kMaxSize) {
                error = "--size \"" + text + "\": each side must be from " + std::to_string(kMinSize) +
                        " to " + std::to_string(kMaxSize);
                return std::nullopt;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--lang") {
            if (!value(text)) return std::nullopt;
            const auto code = DeviceCode(text, true);
            if (!code) {
                error = "--lang \"" + text + "\": expected a language code such as en, nl or pt_BR";
                return std::nullopt;
            }
            options.language = *code;
        } else if (arg == "--country") {
            if (!value(text)) return std::nullopt;
            // Without separators "de" passes, while a full locale such as "de_DE" is refused.
            const auto code = DeviceCode(text, false);
            if (!code) {
                error = "--country \"" + text + "\": expected a country code such as de or us";
                return std::nullopt;
            }
            options.country = *code;
        } else if (arg == "--stage-picker") {
            options.stagePicker = true;
        } else if (arg == "--test-battle") {
            if (!value(text)) return std::nullopt;
            options.testBattle = text;
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            options.screenshot = text;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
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
    // The default is windowed already, so `windowed` is kept only to detect this conflict.
    if (windowed && options.fullscreen) {
        error = "--windowed and --fullscreen exclude each other";
        return std::nullopt;
    }
    if (options.headless && options.script.empty()) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    if (options.stagePicker && !options.testBattle.empty()) {
        error = "--stage-picker and --test-battle exclude each other";
        return std::nullopt;
    }
    // With a screenshot alone, frames becomes 90; with "--frames 10" it stays 10. Without a
    // screenshot it keeps 0, which means no frame limit.
    if (!options.screenshot.empty() && !framesGiven) options.frames = kDefaultScreenshotFrames;
    return options;
}
