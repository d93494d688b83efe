#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Scales a canvas with the window, as "scale with screen size" does: the canvas is laid out for a
// reference resolution and scaled by a factor between the width ratio and the height ratio, chosen by
// `match` (0 follows the width, 1 the height) on a logarithmic scale, so that widening and narrowing
// by the same ratio weigh the same.
class CanvasScaler : public Component {
  public:
    static constexpr Vec2 kReferenceResolution{1024.0f, 640.0f};

    Vec2 ReferenceResolution() const { return reference_; }
    // Sizes of 0 or less are ignored.
    void SetReferenceResolution(Vec2 reference);
    float MatchWidthOrHeight() const { return match_; }
    // Held to 0..1.
    void SetMatchWidthOrHeight(float match);

    // For the current window size (Screen).
    float ScaleFactor() const;
    // The canvas size in canvas units: the window size divided by the scale factor.
    Vec2 CanvasSize() const;

    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);

  private:
    Vec2 reference_ = kReferenceResolution;
    float match_ = 0.0f;
};

}  // namespace engine
