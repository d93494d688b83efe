/*
 * Maps play time to a time within the clip, and packs the tracks' numbers into one block for pose
 * reads.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

namespace engine {

float AnimationClip::PoseTime(double elapsed) const {
    if (elapsed <= 0.0) return 0.0f;
    if (!loop) return elapsed >= length ? length : static_cast<float>(elapsed);
    // With a length of 2, 4.5 seconds of play show the pose at 0.5.
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

void AnimationClip::PackPoseKeys() {
    std::size_t total = 0;
    for (const AnimationTrack& track : tracks)
        total += track.times.size() + (track.property == AnimProperty::Sprite ? 0 : track.values.size());
    poseKeys.clear();
    poseKeys.reserve(total);
    for (AnimationTrack& track : tracks) {
        // Taken before the insert: a first track with 3 times and 6 values puts the second at 9.
        track.poseKeysAt = static_cast<std::uint32_t>(poseKeys.size());
        poseKeys.insert(poseKeys.end(), track.times.begin(), track.times.end());
        if (track.property != AnimProperty::Sprite)
            poseKeys.insert(poseKeys.end(), track.values.begin(), track.values.end());
    }
}

}  // namespace engine
