#include "engine/anim/AnimationClip.h"

#include <cmath>

namespace engine {

float AnimationClip::PoseTime(double elapsed) const {
    if (elapsed <= 0.0) return 0.0f;
    if (!loop) return elapsed >= length ? length : static_cast<float>(elapsed);
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

}  // namespace engine
