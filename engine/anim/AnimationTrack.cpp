#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

std::size_t AnimationTrack::KeyAt(float time) const {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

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
    return "?";
}

}  // namespace engine
