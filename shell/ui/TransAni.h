#pragma once
#include "shell/ui/Trans.h"

namespace engine {
class Node;
}

// Entry points of the tween engine: each returns the object's channel, reset and ready for a `set`:
//     TransAni::Scale(star).set({1, 1, 1}, 0.3f, 0.3f * i, TransType::easeInOutQuint, onStart, nullptr,
//     onEnd);
class TransAni {
  public:
    TransAni() = delete;

    static PositionTrans& position(engine::Node& obj);
    static ScaleTrans& Scale(engine::Node& obj);
    static RotationTrans& Rotate(engine::Node& obj);
    // Forgets the object's tweens; the object keeps its current values.
    static void DeleteTrans(engine::Node& obj);
};
