/*
 * Binary search for the key in force at a time, which the header's cursor search falls back on,
 * and the property names.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

std::size_t keys::At(const float* times, std::size_t count, float time) {
    // upper_bound stops at the first later time: with times 0, 1, 2, a time of 1 stops at index 2
    // and gives key 1.
    const float* it = std::upper_bound(times, times + count, time);
    return it == times ? 0 : static_cast<std::size_t>(it - times) - 1;
}

std::size_t AnimationTrack::KeyAt(float time) const { return keys::At(times.data(), times.size(), time); }

std::string_view AnimationTrack::PropertyName(AnimProperty property) {
    switch (property) {
        case AnimProperty::Position:
            return "position";
        case AnimProperty::Rotation:
            return "rotation";
        case AnimProperty::Euler:
            return "euler";
        case AnimProperty::Scale:
            return "scale";
        case AnimProperty::Color:
            return "color";
        case AnimProperty::Alpha:
            return "alpha";
        case AnimProperty::Sprite:
            return "sprite";
        case AnimProperty::Active:
            return "active";
    }
    // Reached only by a value that names no enumerator.
    return "?";
}

}  // namespace engine
