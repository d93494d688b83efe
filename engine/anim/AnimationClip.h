#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationTrack.h"

namespace engine {

// One motion of a model, shown while the animator's parameter holds `state`.
struct AnimationClip {
    std::string name;
    int state = 0;
    // Seconds; always above 0.
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    // In time order; events at the same time keep the order they were written in.
    std::vector<AnimationEvent> events;
    // The controller's channels that this clip has no track for: they go back to their resting values
    // when the clip starts, so that a part faded out by one clip is not left hidden by the next.
    std::vector<std::size_t> restingChannels;
    // Every track's times followed by its values (times only for sprites), track after track. A pose
    // reads the keys of all its tracks each frame, and one block holds them in a few cache lines where
    // the tracks' own vectors are two heap blocks each. Filled by PackPoseKeys once the tracks are final.
    std::vector<float> poseKeys;

    // The time within the clip whose pose shows after `elapsed` seconds of play: wrapped for a looping
    // clip, held at the end for one that does not loop.
    float PoseTime(double elapsed) const;
    // Fills poseKeys and each track's poseKeysAt from the tracks' times and values.
    void PackPoseKeys();
};

}  // namespace engine
