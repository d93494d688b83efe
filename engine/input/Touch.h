#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during the current frame. Positions are window pixels with the origin at the
// lower left corner and y up, the same orientation as the user-interface canvas and the battlefield, so
// a drag to the right and up has a positive delta on both axes.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    // Movement since the previous frame; zero in the frame the finger came down.
    Vec2 deltaPosition;
    // True for the left mouse button, which is reported as finger Input::kMouseFinger.
    bool fromMouse = false;
};

}  // namespace engine
