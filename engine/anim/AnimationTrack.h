#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite;

// What a track drives on its node. Position, scale and Euler angles are local; Rotation is the local
// z angle alone (the usual case for side-view parts); Color and Alpha go to the node's sprite renderer
// or interface graphic; Sprite swaps the drawn sprite; Active shows or hides the node.
enum class AnimProperty { Position, Rotation, Euler, Scale, Color, Alpha, Sprite, Active };

// Linear blends between keys; Step holds each key until the next; Smooth eases in and out of every key
// (flat tangents), which suits swings that should settle at their ends.
enum class Interpolation { Linear, Step, Smooth };

// One property of one part over a clip's time.
struct AnimationTrack {
    // Child path from the animator's node ("Body/ArmR"); empty for the node itself.
    std::string path;
    AnimProperty property = AnimProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    // Numbers per key: 2 or 3 for Position and Scale (2 leaves z alone), 3 for Euler, 4 for Color, 1
    // otherwise (Active as 0 or 1; Sprite keeps its keys in `sprites`).
    int components = 1;
    // Index of this track's (path, property) among the controller's channels.
    std::size_t channel = 0;
    // Strictly rising, within [0, clip length].
    std::vector<float> times;
    // times.size() x components numbers.
    std::vector<float> values;
    // One per key for Sprite tracks; nullptr hides the sprite.
    std::vector<std::shared_ptr<const Sprite>> sprites;
    // Where this track's times begin in its clip's poseKeys (its values follow them).
    std::uint32_t poseKeysAt = 0;

    // The index of the last key at or before `time` (0 before the first key).
    std::size_t KeyAt(float time) const;
    // The same, starting from the key `cursor` names (the key of an earlier, nearby time) and leaving the
    // answer there; any cursor value gives the right key.
    std::size_t KeyAt(float time, std::size_t& cursor) const;
    // Writes the `components` numbers of the track at `time` into `out`. Before the first key the first
    // key's value holds, after the last key the last one's.
    void Sample(float time, float* out) const { SampleKey(time, KeyAt(time), out); }
    void Sample(float time, float* out, std::size_t& cursor) const {
        SampleKey(time, KeyAt(time, cursor), out);
    }
    const std::shared_ptr<const Sprite>& SampleSprite(float time) const { return sprites[KeyAt(time)]; }

    static std::string_view PropertyName(AnimProperty property);

  private:
    void SampleKey(float time, std::size_t key, float* out) const;
};

// The key search and the sampling over a track's numbers wherever they are kept: in the track's own
// vectors, or in the block where its controller packs every key of a clip (see AnimationClip::poseKeys).
// They run for every track of every playing clip each frame; inline, so that an animator's pose loop does
// not pay two calls per track.
namespace keys {

// The index of the last of `count` rising times at or before `time` (0 before the first).
std::size_t At(const float* times, std::size_t count, float time);

// The same, starting from the key `cursor` names and leaving the answer there; any cursor gives the
// right key.
template <class Cursor>
inline std::size_t At(const float* t, std::size_t count, float time, Cursor& cursor) {
    std::size_t key = cursor;
    // The cursor's key, or the next one, holds unless the clip wrapped or jumped.
    if (key < count && (key == 0 || t[key] <= time)) {
        if (key + 1 >= count || time < t[key + 1]) return key;
        ++key;
        if (t[key] <= time && (key + 1 >= count || time < t[key + 1])) {
            cursor = static_cast<Cursor>(key);
            return key;
        }
    }
    key = At(t, count, time);
    cursor = static_cast<Cursor>(key);
    return key;
}

// Writes the `n` numbers at `time` of the key `key` found for it into `out`; `values` holds count x n.
inline void Sample(const float* t, std::size_t count, const float* values, std::size_t n,
                   Interpolation interpolation, float time, std::size_t key, float* out) {
    const float* a = values + key * n;
    if (key + 1 >= count || interpolation == Interpolation::Step || time <= t[key]) {
        for (std::size_t i = 0; i < n; ++i) out[i] = a[i];
        return;
    }
    const float* b = a + n;
    float u = (time - t[key]) / (t[key + 1] - t[key]);
    if (interpolation == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    for (std::size_t i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * u;
}

}  // namespace keys

inline std::size_t AnimationTrack::KeyAt(float time, std::size_t& cursor) const {
    return keys::At(times.data(), times.size(), time, cursor);
}

inline void AnimationTrack::SampleKey(float time, std::size_t key, float* out) const {
    keys::Sample(times.data(), times.size(), values.data(), static_cast<std::size_t>(components),
                 interpolation, time, key, out);
}

}  // namespace engine
