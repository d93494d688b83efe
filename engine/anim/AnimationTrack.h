#pragma once
#include <cstddef>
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
    const std::shared_ptr<const Sprite>& SampleSprite(float time, std::size_t& cursor) const {
        return sprites[KeyAt(time, cursor)];
    }

    static std::string_view PropertyName(AnimProperty property);

  private:
    void SampleKey(float time, std::size_t key, float* out) const;
};

}  // namespace engine
