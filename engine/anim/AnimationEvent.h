#pragma once
#include <string>

#include "engine/anim/NameTable.h"

namespace engine {

// A call placed on a clip's timeline: at `time` seconds into the clip the animator asks its owner to
// run the operation `name` with the optional argument. Damage frames, shots, sounds and the end of a
// base's fall are all authored this way, so their timing lives with the motion and not in code.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    // `name` interned; handlers are matched on this.
    NameId id = 0;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

}  // namespace engine
