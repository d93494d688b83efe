/*
 * Fetches a channel through the TransManager and clears its callbacks, timers and delay, so no
 * earlier timing carries over.
 */
#include "shell/ui/TransAni.h"

#include "shell/ui/TransManager.h"

PositionTrans& TransAni::position(engine::Node& obj) {
    // The `true` matters only for a new Trans; an existing one keeps its own m_isLocal.
    PositionTrans& channel = TransManager::instance().Get(obj, true).position();
    channel.Init();
    return channel;
}

ScaleTrans& TransAni::Scale(engine::Node& obj) {
    ScaleTrans& channel = TransManager::instance().Get(obj, true).Scale();
    channel.Init();
    return channel;
}

RotationTrans& TransAni::Rotate(engine::Node& obj) {
    RotationTrans& channel = TransManager::instance().Get(obj, true).Rotation();
    channel.Init();
    return channel;
}

void TransAni::DeleteTrans(engine::Node& obj) {
    TransManager::instance().Delete(obj);
}
