#pragma once
#include "engine/scene/Node.h"
#include "shell/ui/StaticUtils.h"

// The press feedback of a battle button (scale +0.08 while held). It remembers whether it grew the
// button, so a release always gives back exactly what the press took: a battle that changes state
// under a held finger leaves no button too big or too small.
class PressFeedback {
  public:
    static constexpr float kPressScale = 0.08f;

    void Set(engine::Node* transform, bool isPress) {
        if (!transform || pressed_ == isPress) return;
        pressed_ = isPress;
        StaticUtils::ButtonSizeChange(*transform, kPressScale, isPress);
    }
    bool Pressed() const { return pressed_; }

  private:
    bool pressed_ = false;
};
