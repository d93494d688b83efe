/*
 * Turns percentages into amounts, makes chance and range tests, formats timer texts, resizes
 * pressed buttons, looks up sprites and derives layout values from the screen's shape. The
 * percentage functions share one single-precision product, and those returning int also share one
 * clamped rounding-up. Two static members carry state between calls: the sprite map, which
 * SetMultipleSprite must fill before GetMultipleSprite can find anything, and the text builder,
 * which grows until it is reset. The remaining functions keep nothing between calls.
 */
#include "shell/ui/StaticUtils.h"

#include <cmath>
#include <limits>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"

namespace {

// The percentages are specified in single precision with this constant; 15 % of 100 must come out a
// hair below 15 and round up to exactly 15.
constexpr float kPercent = 0.01f;

// Multiplying by 0.01f matters: 15 / 100 in single precision lands just above 0.15, so times 100
// it gives about 15.000001, which would round up to 16.
float Share(float base, float persent) {
    float rate = persent * kPercent;
    return rate * base;
}

// Rounds up; values past the int range (or NaN from bad input) are held at the range's ends (NaN at 0)
// instead of being undefined.
int CeilToInt(float value) {
    if (std::isnan(value)) return 0;
    float up = std::ceil(value);
    // A float cannot hold 2147483647, so the test is against 2^31, the first value too large. The
    // lower test is strict because -2^31 itself fits an int.
    if (up >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (up < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(up);
}

}  // namespace

int StaticUtils::GetPersentValue(float base, float persent) {
    return CeilToInt(Share(base, persent));
}

int StaticUtils::GetPersentUpValueInt(float base, float persent) {
    return CeilToInt(Share(base, persent));
}

int StaticUtils::GetPersentDownValueInt(float base, float persent) {
    // The share is subtracted unrounded, so the two int results need not add up to the base: 25 %
    // of 10 gives a share of 3 and a rest of 8.
    float rest = base - Share(base, persent);
    return CeilToInt(rest);
}

float StaticUtils::GetPersentUpValueFloat(float base, float persent) {
    return Share(base, persent);
}

float StaticUtils::GetPersentDownValueFloat(float base, float persent) {
    return Share(base, persent);
}

bool StaticUtils::RandomCheck(float persent) {
    int draw = engine::Random::Instance().RangeInt(0, 101);
    // With 30, the 31 draws from 0 to 30 pass; 100 passes on every draw and a negative value on
    // none.
    return persent >= static_cast<float>(draw);
}

// Both ends count as inside; a start above the end matches nothing.
bool StaticUtils::CheckInArea(float start, float end, float target) {
    return start <= target && end >= target;
}

std::string StaticUtils::TimerStr(float time) {
    // A time span is whole milliseconds, rounded half away from zero.
    double seconds = static_cast<double>(time);
    if (!std::isfinite(seconds)) seconds = 0.0;
    // Far beyond any timer; keeps the millisecond count inside 64 bits.
    constexpr double kLimit = 9.0e12;
    if (seconds > kLimit) seconds = kLimit;
    if (seconds < -kLimit) seconds = -kLimit;
    // The cast cuts toward zero, so the added half does the rounding: 59.9996 s becomes 60000 ms
    // and shows as "01 : 00".
    auto ms = static_cast<long long>(seconds * 1000.0 + (seconds >= 0.0 ? 0.5 : -0.5));
    long long hours = ms / 3600000 % 24;
    long long minutes = ms / 60000 % 60;
    long long secs = ms / 1000 % 60;
    // Hours are already taken modulo 24, so exactly one day also uses the short form and shows "00
    // : 00".
    if (hours <= 0) return StringFormat::Format(timerFormat, {minutes, secs});
    return StringFormat::Format(timerFormatH, {hours, minutes, secs});
}

void StaticUtils::ButtonSizeChange(engine::Node& transform, float scale, bool isPress) {
    // The change is additive, so a release restores the size only when it follows a press with the
    // same scale.
    engine::Vec3 s = transform.LocalScale();
    float delta = isPress ? scale : -scale;
    transform.SetLocalScale({s.x + delta, s.y + delta, s.z + delta});
}

void StaticUtils::SetMultipleSprite(std::string_view path) {
    dicMultipleSprite.clear();
    // A program that never draws (the headless simulator) asks for sizes only, as of cached sheets.
    const engine::SpriteSheet sheet = engine::SpriteSheetCache::Instance().ShapesWanted()
                                          ? engine::SpriteSheet::Load(path)
                                          : engine::SpriteSheet::LoadOutlines(path);
    // When two sprites share a name, emplace keeps the first.
    for (const auto& sprite : sheet.Sprites()) dicMultipleSprite.emplace(sprite->name, sprite);
}

std::shared_ptr<const engine::Sprite> StaticUtils::GetMultipleSprite(std::string_view spriteName) {
    auto it = dicMultipleSprite.find(spriteName);
    if (it != dicMultipleSprite.end()) return it->second;
    engine::Log::Debug("StaticUtils::GetMultipleSprite: no sprite '" + std::string(spriteName) +
                       "' in the loaded sheet");
    return nullptr;
}

void StaticUtils::ResetMultipleSprite() {
    dicMultipleSprite.clear();
}

void StaticUtils::ResetCommonStringBuilder() {
    commonStringBuilder.clear();
}

void StaticUtils::SetCommonStringBuilderFormat(std::string_view format, const StringFormat::Arg& argument) {
    StringFormat::AppendFormat(commonStringBuilder, format, std::span<const StringFormat::Arg>(&argument, 1));
}

float StaticUtils::CanvasScaler() {
    return engine::Screen::Instance().Aspect() >= 1.6f ? 0.8f : 0.0f;
}

float StaticUtils::UIEffectScale() {
    const engine::Screen& screen = engine::Screen::Instance();
    if (screen.Aspect() >= 1.6f) return 640.0f / screen.CanvasHeight();
    // Converted before dividing, since 768 / 1024 in integers would be 0; here it is 0.75 and the
    // scale about 0.83.
    float heightOverWidth = static_cast<float>(screen.Height()) / static_cast<float>(screen.Width());
    return 0.625f / heightOverWidth;
}

eResolutionType StaticUtils::ResolutionType() {
    // A 1920 by 1080 screen, about 1.78, therefore counts as Resolution4_3.
    return engine::Screen::Instance().Aspect() < 2.085f ? eResolutionType::Resolution4_3
                                                        : eResolutionType::Resolution18_9;
}

void StaticUtils::DebugLogColor(std::string_view msg, std::string_view color) {
    if (color.empty()) {
        engine::Log::Debug(msg);
        return;
    }
    engine::Log::Debug("<color=" + std::string(color) + ">" + std::string(msg) + "</color>");
}
