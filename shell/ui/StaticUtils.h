#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "shell/ui/StringFormat.h"

namespace engine {
class Node;
}

// Small operations and constants shared by every part of the game: percentages and chance tests for
// the battle, timer texts, the press feedback of buttons, a one-sheet sprite cache, a shared text
// builder for resource paths, the screen-shape values of the layout and the battle tints.
class StaticUtils {
  public:
    StaticUtils() = delete;

    static constexpr engine::Color colorReset{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color colorBlack{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color colorSnowStorm = engine::Color::FromBytes(111, 115, 178, 255);
    static constexpr engine::Color colorContamination = engine::Color::FromBytes(114, 68, 116, 255);
    static constexpr engine::Color colorLightning = engine::Color::FromBytes(128, 128, 128, 255);
    static constexpr engine::Color colorUnitHit{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color colorUnitPoison = engine::Color::FromBytes(54, 229, 62, 255);
    static constexpr engine::Color colorUnitSlow = engine::Color::FromBytes(169, 187, 255, 255);

    static inline const std::string timerFormat = "{0:D2} : {1:D2}";
    static inline const std::string timerFormatH = "{0} : {1:D2} : {2:D2}";

    // Shared by every caller, who resets it, appends and reads it within one operation.
    static inline std::string commonStringBuilder = [] {
        std::string text;
        text.reserve(32);
        return text;
    }();
    // The sprites of the sheet loaded last, by name.
    static inline std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> dicMultipleSprite;

    // The share p % of b, rounded up: ceil(p x 0.01 x b) in single precision.
    static int GetPersentValue(float base, float persent);
    static int GetPersentUpValueInt(float base, float persent);
    // The base less its share, rounded up: ceil(b - p x 0.01 x b).
    static int GetPersentDownValueInt(float base, float persent);
    // The share alone, unrounded (callers add or subtract it themselves).
    static float GetPersentUpValueFloat(float base, float persent);
    static float GetPersentDownValueFloat(float base, float persent);

    // Draws r uniformly from 0..100 inclusive and passes when persent >= r, so 0 still passes once in 101.
    static bool RandomCheck(float persent);
    static bool CheckInArea(float start, float end, float target);

    // "mm : ss" below an hour, else "h : mm : ss"; whole days are dropped. Seconds are first rounded to
    // whole milliseconds; a non-finite time shows as 0.
    static std::string TimerStr(float time);

    // Press feedback: grows every axis of the local scale by `scale` on press, shrinks it on release.
    static void ButtonSizeChange(engine::Node& transform, float scale, bool isPress);

    // Replaces the cache by every sprite of the sheet at `path`. A missing or malformed sheet throws
    // engine::ResourceError and leaves the cache empty.
    static void SetMultipleSprite(std::string_view path);
    // nullptr, with a debug-log line, for a name the cached sheet does not have.
    static std::shared_ptr<const engine::Sprite> GetMultipleSprite(std::string_view spriteName);
    static void ResetMultipleSprite();

    static void ResetCommonStringBuilder();
    // Appends `format` with "{0}" filled by the argument (a text, a number or an enumeration value).
    static void SetCommonStringBuilderFormat(std::string_view format, const StringFormat::Arg& argument);

    // The canvas scaler's width-or-height match: 0.8 on screens at least 1.6 times as wide as high.
    static float CanvasScaler();
    static float UIEffectScale();
    static eResolutionType ResolutionType();

    // Writes "<color=COLOR>msg</color>" to the debug log, or msg alone without a colour.
    static void DebugLogColor(std::string_view msg, std::string_view color = {});
};
