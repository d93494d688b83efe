#include "shell/ui/ObjMoveRotate.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"

void ObjMoveRotate::Update() {
    engine::Node& node = Owner();
    node.Rotate(rotationSpeed * engine::FrameClock::Instance().DeltaTime());
    // Per frame, not per second: the scenery was tuned to the fixed frame rate.
    node.Translate(node.Forward() * moveForwardSpeed + node.Right() * moveRightSpeed);
}
