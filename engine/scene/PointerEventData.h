#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

// One pointer event delivered to a control: which finger (or -1 for the mouse) and where, in screen
// pixels.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;

    // A one-line description for debug log lines.
    std::string ToString() const;
};

}  // namespace engine
