#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

// Free-running motion for scenery: turns its object every frame by rotationSpeed degrees per second of
// scaled time (about its own axes), then moves it along its own forward and right directions by a fixed
// distance per frame.
class ObjMoveRotate : public engine::Component {
  public:
    engine::Vec3 rotationSpeed{0.0f, 20.0f, 0.0f};
    float moveForwardSpeed = 0.0f;
    float moveRightSpeed = 0.0f;

  protected:
    void Update() override;
};
