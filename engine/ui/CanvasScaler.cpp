/*
 * Computes how much a canvas grows or shrinks with the window, from a reference size and a match
 * weight. The result is worked out from Screen on each call, so nothing needs refreshing after a
 * resize.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/render/Screen.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(Vec2 reference) {
    // Written as negated comparisons so that NaN is refused too.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) return;
    reference_ = reference;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = std::isfinite(match) ? Clamp01(match) : 0.0f;
}

// A 2048 by 640 window against 1024 by 640 has logarithms 1 and 0; match 0.5 gives 0.5, a factor
// of about 1.41.
float CanvasScaler::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    float weighted = logWidth + (logHeight - logWidth) * Clamp01(match);
    return std::exp2(weighted);
}

float CanvasScaler::ScaleFactor() const {
    const Screen& screen = Screen::Instance();
    return ComputeScaleFactor({static_cast<float>(screen.Width()), static_cast<float>(screen.Height())},
                              reference_, match_);
}

Vec2 CanvasScaler::CanvasSize() const {
    const Screen& screen = Screen::Instance();
    float scale = ScaleFactor();
    return {static_cast<float>(screen.Width()) / scale, static_cast<float>(screen.Height()) / scale};
}

}  // namespace engine
