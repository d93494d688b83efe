#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

std::size_t AnimationTrack::KeyAt(float time) const {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

std::size_t AnimationTrack::KeyAt(float time, std::size_t& cursor) const {
    const std::size_t count = times.size();
    std::size_t key = cursor;
    // The cursor's key, or the next one, holds unless the clip wrapped or jumped.
    for (int tries = 0; tries < 2 && key < count; ++tries, ++key) {
        const bool fromHere = key == 0 || times[key] <= time;
        if (!fromHere) break;
        if (key + 1 >= count || time < times[key + 1]) return cursor = key;
    }
    return cursor = KeyAt(time);
}

void AnimationTrack::SampleKey(float time, std::size_t key, float* out) const {
    const auto n = static_cast<std::size_t>(components);
    const float* a = values.data() + key * n;
    const bool last = key + 1 >= times.size();
    if (last || interpolation == Interpolation::Step || time <= times[key]) {
        std::copy(a, a + n, out);
        return;
    }
    const float* b = a + n;
    float u = (time - times[key]) / (times[key + 1] - times[key]);
    if (interpolation == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    for (std::size_t i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * u;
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
