/*
 * Maps sprite points into a drawn rectangle, treating each axis independently with its own pair of
 * border bands.
 */
#include "engine/render/Sprite.h"

namespace engine {
namespace {

float MapAxis(float v, float size, float drawn, float low, float high, bool sliced) {
    if (size <= 0.0f) return 0.0f;
    if (!sliced || (low <= 0.0f && high <= 0.0f)) return v * drawn / size;
    float bands = low + high;
    // With size 100, bands of 20 and 20 and drawn 30, shrink is 0.75: both v = 20 and v = 80 land
    // on 15, so the middle collapses to nothing.
    float shrink = bands > drawn && bands > 0.0f ? drawn / bands : 1.0f;
    if (v <= low) return v * shrink;
    if (v >= size - high) return drawn - (size - v) * shrink;
    float middle = size - bands;
    float drawnMiddle = drawn - bands * shrink;
    return low * shrink + (middle > 0.0f ? (v - low) * drawnMiddle / middle : 0.0f);
}

}  // namespace

Vec2 Sprite::MapPoint(Vec2 p, Vec2 drawn, bool sliced) const {
    return {MapAxis(p.x, size.x, drawn.x, border.left, border.right, sliced),
            MapAxis(p.y, size.y, drawn.y, border.bottom, border.top, sliced)};
}

}  // namespace engine
